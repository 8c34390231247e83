// Telling the teacher that something could not be saved because the data
// folder cannot be written (the files saved before are kept as they were).
#pragma once

class TDialog;
class TContext;

// A message on top of a dialog that stays open.
void ReportSaveFailure(TDialog* over);
// A message shown in a loop of its own while `leaving` is being left (from
// its Stop): the program waits for OK before it goes on. When the program
// is ending on a quit it is written to standard error instead.
void ReportSaveFailure(TContext* leaving);
