// A small class whose overview figures are worked out by hand: two pupils,
// three operations each, a repeated wrong answer, a division with and one
// without remainder, two calendar weeks (Monday 2026-03-02 and 2026-03-09),
// the two pupils' games interleaved in the journal.
//
//   Zoë (id 1, stored in Latin-1)            bruno (id 2)
//   Tue 03/03  3 + 4 = 7   7            4 s   Wed 04/03  4 x 3 = 12  12         8 s
//              9 - 5 = 4   3, 3, 4     12 s              5 x 2 = 10  10        65 s
//              7 : 2 = 3   3            5 s              1 + 1 = 2   3, 2       4 s
//   Tue 10/03  8 + 5 = 13  12, 13      11 s   Thu 12/03  6 x 6 = 36  30, 36    25 s
//              6 : 3 = 2   2            3 s
//              2 + 2 = 4   (none: left, does not count)
//
//   Zoë   addition 2, 1 right, 50 %, median (4+11)/2 = 7.5 s, 03-03..03-10
//         subtraction 1, 0, 0 %, 12.0 s; division 1, 1, 100 %, 3.0 s;
//         division with remainder 1, 1, 100 %, 5.0 s; weakest: subtraction
//   bruno multiplication 3, 2, 67 %, median of 8, 65, 25 = 25.0 s, 03-04..03-12
//         addition 1, 0, 0 %, 4.0 s; weakest: addition
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "base/datafile.h"
#include "game/model/activitylog.h"

namespace classfixture {

constexpr const char* kZoe = "Zo\xEB";
constexpr const char* kBruno = "bruno";

inline std::tm Day(int day, int month) {
    std::tm t{};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = 126;
    t.tm_hour = 9;
    return t;
}

struct Answer {
    int32_t value;
    uint32_t ms;
};

inline void Exercise(TDataFile& log, const char* line, std::vector<Answer> answers) {
    LogExercise(log, line);
    for (const Answer& a : answers) {
        LogAnswer(log, a.value);
        LogAnswerTime(log, a.ms);
    }
}

inline void Game(TDataFile& log, const char* pupil, std::tm when, int level) {
    log.SetCurrentUser(pupil);
    LogDate(log, when);
    LogTime(log, when);
    LogLevel(log, level);
}

// Stores both pupils and writes their journal under `folder` ("" for the
// data folder the store takes by itself).
inline void Write(const char* folder, int32_t recordSize, const void* payload = nullptr) {
    TDataFile log(folder, recordSize);
    log.AddUser(kZoe, payload);
    log.AddUser(kBruno, payload);
    log.Save();
    Game(log, kZoe, Day(3, 3), 3);
    Exercise(log, "3 + 4 = 7", {{7, 4000}});
    Exercise(log, "9 - 5 = 4", {{3, 6000}, {3, 9000}, {4, 12000}});
    Game(log, kBruno, Day(4, 3), 2);
    Exercise(log, "4 x 3 = 12", {{12, 8000}});
    log.SetCurrentUser(kZoe);
    Exercise(log, "7 : 2 = 3", {{3, 5000}});
    log.SetCurrentUser(kBruno);
    Exercise(log, "5 x 2 = 10", {{10, 65000}});
    Exercise(log, "1 + 1 = 2", {{3, 2000}, {2, 4000}});
    Game(log, kZoe, Day(10, 3), 3);
    Exercise(log, "8 + 5 = 13", {{12, 7000}, {13, 11000}});
    Exercise(log, "6 : 3 = 2", {{2, 3000}});
    Exercise(log, "2 + 2 = 4", {});
    LogGameLeft(log);
    Game(log, kBruno, Day(12, 3), 2);
    Exercise(log, "6 x 6 = 36", {{30, 20000}, {36, 25000}});
}

// The spreadsheet of the fixture, byte for byte.
inline std::string Csv() {
    return "pupil,operation,exercises,right_first_try,percent_right_first_try,median_seconds,first_day,last_day\r\n"
           "bruno,addition,1,0,0,4.0,2026-03-04,2026-03-04\r\n"
           "bruno,multiplication,3,2,67,25.0,2026-03-04,2026-03-12\r\n"
           "Zo\xC3\xAB,addition,2,1,50,7.5,2026-03-03,2026-03-10\r\n"
           "Zo\xC3\xAB,subtraction,1,0,0,12.0,2026-03-03,2026-03-03\r\n"
           "Zo\xC3\xAB,division,1,1,100,3.0,2026-03-10,2026-03-10\r\n"
           "Zo\xC3\xAB,division_with_remainder,1,1,100,5.0,2026-03-03,2026-03-03\r\n";
}

}  // namespace classfixture
