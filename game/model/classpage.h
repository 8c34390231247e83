// The class overview as a page to print or hand to parents: one HTML file
// with everything inside it (styles, SVG charts; no scripts, no outside
// files), in UTF-8, the class table on the first A4 page and one pupil per
// page after it.
#pragma once
#include <string>

class TClassFigures;

std::string ClassPage(const TClassFigures& figures);

// Text for HTML: & < > " escaped, Latin-1 turned into UTF-8.
std::string HtmlText(const std::string& latin1);
