/*
 * Turns the users file and the journal into figures per pupil. Compute first makes rows for the
 * stored pupils, then ReadJournal hands records through Pass::Visit to Entry, which keeps one
 * Reading per pupil, so records of different pupils may interleave. An exercise stays open until
 * the same pupil's next date, game-left or exercise record, when Close adds it to the totals.
 * Medians, weeks and the sorting wait until the journal has been read; sorting earlier would break
 * the indexes that the readings hold.
 */
#include "game/model/classfigures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "base/text.h"
#include "game/model/activitylog.h"
#include "game/model/exercise.h"

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int32_t DaysFromCivil(int y, int m, int d) {
    // The year is counted from March, which puts the leap day at its very end; January and
    // February belong to the year before.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives 306. For 01/01/1970 the year
    // is 1969, era 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 is day 0.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int32_t z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Takes the leap days out before dividing, so the last day of a leap year does not spill into
    // the next year. Day 0 has doe 135080, which gives yoe 369, doy 306 and mp 10, that is 1
    // January 1970.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

bool Digits(const unsigned char* p, int n, int& out) {
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        out = out * 10 + (p[i] - '0');
    }
    return true;
}

// The date record "dd/mm/yyyy"; kNoDay when it cannot be read.
int32_t ReadDay(const unsigned char* data, int32_t size) {
    int d, m, y;
    if (!data || size < 10 || data[2] != '/' || data[5] != '/' || !Digits(data, 2, d) || !Digits(data + 3, 2, m) ||
        !Digits(data + 6, 4, y) || m < 1 || m > 12 || d < 1 || d > 31)
        return kNoDay;
    // A day past the month's end is counted on into the next month: 31/02/2023 becomes the number
    // of 3 March, and converting back shows a different month.
    int32_t day = DaysFromCivil(y, m, d);
    int yy, mm, dd;
    CivilFromDays(day, yy, mm, dd);
    return mm == m ? day : kNoDay;   // 31/02 is no day
}

// The time record "h:m:s" in seconds; -1 when it cannot be read.
int32_t ReadSeconds(const unsigned char* data, int32_t size) {
    long long parts[3] = {0, 0, 0};
    int part = 0;
    bool digit = false;
    for (int32_t i = 0; i < size && data[i]; ++i) {
        unsigned char c = data[i];
        if (c >= '0' && c <= '9') {
            parts[part] = parts[part] * 10 + (c - '0');
            // Tested at each digit, so a long run of digits cannot overflow. Large hours can still
            // take the total past INT32_MAX, hence the test at the end.
            if (parts[part] > 1000000) return -1;
            digit = true;
        } else if (c == ':' && digit && part < 2) {
            ++part;
            digit = false;
        } else {
            return -1;
        }
    }
    if (part != 2 || !digit) return -1;
    long long s = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return s > INT32_MAX ? -1 : static_cast<int32_t>(s);
}

int32_t Monday(int32_t day) {
    // The second modulo brings days before 1970 into 0 to 6: day 0 gives weekday 3 and Monday -3,
    // day -4 (a Sunday) gives 6 and Monday -10.
    int weekday = ((day + 3) % 7 + 7) % 7;   // 1970-01-01 was a Thursday
    return day - weekday;
}

int32_t MedianTenths(std::vector<int32_t>& v) {
    if (v.empty()) return -1;
    size_t mid = v.size() / 2;
    // Only a partial sort: it reorders the caller's vector until the middle value is in place and
    // nothing before it is larger.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
    long long upper = v[mid];
    if (v.size() % 2) return static_cast<int32_t>(std::min<long long>(upper * 10, INT32_MAX));
    // With an even count the lower middle value is the largest of the front part. The mean in
    // tenths is the sum times 5, so 4 and 5 seconds give 45.
    long long lower = *std::max_element(v.begin(), v.begin() + static_cast<long>(mid));
    return static_cast<int32_t>(std::min<long long>((lower + upper) * 5, INT32_MAX));
}

// kNoDay is the smallest int32, so `day < first` alone would not set a first day that is still
// unknown.
void Widen(int32_t& first, int32_t& last, int32_t day) {
    if (day == kNoDay) return;
    if (first == kNoDay || day < first) first = day;
    if (last == kNoDay || day > last) last = day;
}

// One pupil while the journal is read.
struct Reading {
    // An index into figures->pupils, not a pointer, because that vector may move while it grows.
    size_t pupil = 0;
    int32_t day = kNoDay;
    bool exercise = false;   // an exercise line was read and is open
    TLoggedExercise current;
    int32_t answers = 0;
    bool firstRight = false;
    int32_t lastSeconds = -1;
    std::vector<int32_t> seconds[kOperationCount];
    std::map<int32_t, TWeekFigures> weeks;
};

struct Pass {
    TClassFigures* figures;
    std::vector<Reading> readings;
    std::unordered_map<int32_t, size_t> byId;
    bool haveLast = false;   // lastId is one of the readings
    int32_t lastId = 0;
    size_t lastReading = 0;

    // Finds the pupil's reading or adds one together with an unnamed row in the figures.
    // Remembering the last id spares the map lookup in a run of records of one pupil. The returned
    // reference holds only until a call adds another pupil, as the readings may then move.
    Reading& For(int32_t id) {
        if (haveLast && id == lastId) return readings[lastReading];
        auto it = byId.find(id);
        if (it == byId.end()) {
            TPupilFigures p;
            p.id = id;
            figures->pupils.push_back(p);
            Reading r;
            r.pupil = figures->pupils.size() - 1;
            readings.push_back(std::move(r));
            it = byId.emplace(id, readings.size() - 1).first;
        }
        haveLast = true;
        lastId = id;
        lastReading = it->second;
        return readings[it->second];
    }

    // Books the open exercise. The flag is cleared first, so a second call does nothing and no
    // exercise counts twice.
    void Close(Reading& r) {
        if (!r.exercise) return;
        r.exercise = false;
        if (r.answers == 0) return;   // walks and lessons: never answered
        // Used directly as an array index, so the operation codes must run from 0 to
        // kOperationCount - 1 in the order of the figures.
        int op = r.current.operation;
        TPupilFigures& p = figures->pupils[r.pupil];
        TOperationFigures& f = p.operations[op];
        ++f.exercises;
        if (r.firstRight) ++f.rightFirstTry;
        if (r.lastSeconds >= 0) r.seconds[op].push_back(r.lastSeconds);
        // An undated exercise is already in the totals and the median list, but it belongs to no
        // day and no week.
        if (r.day == kNoDay) {
            ++figures->undatedExercises;
            return;
        }
        Widen(f.firstDay, f.lastDay, r.day);
        Widen(p.firstDay, p.lastDay, r.day);
        int32_t monday = Monday(r.day);
        TWeekFigures& w = r.weeks[monday];
        w.monday = monday;
        ++w.exercises[op];
        if (r.firstRight) ++w.rightFirstTry[op];
    }

    void Entry(int32_t id, int32_t kind, const unsigned char* data, int32_t size) {
        Reading& r = For(id);
        switch (kind) {
        case LogKindDate:
            // Closed before the day changes, so an exercise counts for the day on which it was
            // drawn. An unreadable date leaves kNoDay, and what follows is undated.
            Close(r);
            r.day = ReadDay(data, size);
            break;
        case LogKindGameLeft:
            Close(r);
            break;
        case LogKindExercise:
            Close(r);
            r.exercise = ParseExerciseLine(data, size, r.current);
            if (!r.exercise) ++figures->unreadableExercises;
            r.answers = 0;
            r.firstRight = false;
            r.lastSeconds = -1;
            break;
        case LogKindAnswer:
            if (!r.exercise || size < 4 || !data) break;
            // Only the first answer decides firstRight. Its bytes are little-endian; the top one
            // is cast to unsigned because shifting 128 or more by 24 would not fit a signed int.
            if (r.answers++ == 0) {
                int32_t answer = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                      static_cast<uint32_t>(data[3]) << 24);
                r.firstRight = answer == r.current.result;
            }
            r.lastSeconds = -1;   // until its time record comes
            break;
        case LogKindAnswerTime:
            // The time belongs to the answer before it, and a later answer replaces it. If the
            // last answer has no readable time, the exercise still counts but stays out of the
            // median.
            if (r.exercise && r.answers > 0) r.lastSeconds = ReadSeconds(data, size);
            break;
        default:
            break;
        }
    }

    static void Visit(int32_t id, int32_t kind, const unsigned char* data, int32_t size, void* arg) {
        static_cast<Pass*>(arg)->Entry(id, kind, data, size);
    }
};

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = LowerLatin1(c);
    return out;
}

}  // namespace

int TOperationFigures::PercentRight() const {
    if (exercises <= 0) return -1;
    // Adding half the divisor rounds halves up: 1 of 8 is (200 + 8) / 16 = 13, and 1 of 3 is (200
    // + 3) / 6 = 33.
    return static_cast<int>((200LL * rightFirstTry + exercises) / (2LL * exercises));
}

int TWeekFigures::PercentRight(int op) const {
    TOperationFigures f;
    f.exercises = exercises[op];
    f.rightFirstTry = rightFirstTry[op];
    return f.PercentRight();
}

std::string TPupilFigures::DisplayName() const { return stored ? name : "#" + std::to_string(id); }

bool TPupilFigures::Played() const {
    for (const TOperationFigures& f : operations)
        if (f.exercises > 0) return true;
    return false;
}

// Keeps the lowest share so far by comparing cross products, without rounding: 2 of 4 takes over
// from 3 of 5 because 2 * 5 is less than 3 * 4. The strict comparison leaves the earlier operation
// in place on a tie.
int TPupilFigures::WeakestOperation() const {
    int weakest = -1, practised = 0;
    for (int op = 0; op < kOperationCount; ++op) {
        if (operations[op].exercises == 0) continue;
        ++practised;
        // Compared as fractions, so 1 of 3 is below 33 of 99.
        if (weakest < 0 || static_cast<long long>(operations[op].rightFirstTry) * operations[weakest].exercises <
                               static_cast<long long>(operations[weakest].rightFirstTry) * operations[op].exercises)
            weakest = op;
    }
    return practised >= 2 ? weakest : -1;
}

const char* TClassFigures::OperationKey(int op) {
    static constexpr const char* keys[kOperationCount] = {"addition", "subtraction", "multiplication", "division",
                                                       "division_with_remainder"};
    return op >= 0 && op < kOperationCount ? keys[op] : "";
}

void TClassFigures::Compute(const TDataFile& store) {
    pupils.clear();
    unreadableExercises = 0;
    undatedExercises = 0;
    Pass pass{this, {}, {}, false, 0, 0};
    // Every stored pupil has a row, played or not.
    for (TElement* e = store.first; e; e = e->next) {
        if (!e->data) continue;
        int32_t id = TDataFile::RecordId(e->data);
        if (pass.byId.count(id)) continue;   // a foreign file may repeat an id
        Reading& r = pass.For(id);
        pupils[r.pupil].name = TDataFile::RecordName(e->data);
        pupils[r.pupil].stored = true;
    }
    // Ids that occur only in the journal get their rows during this call, with `stored` false and
    // no name.
    journal = store.ReadJournal(&Pass::Visit, &pass);
    for (Reading& r : pass.readings) {
        // The journal may end with an exercise still open, which no later record would close.
        pass.Close(r);
        TPupilFigures& p = pupils[r.pupil];
        for (int op = 0; op < kOperationCount; ++op) p.operations[op].medianTenths = MedianTenths(r.seconds[op]);
        p.weeks.reserve(r.weeks.size());
        // The map is keyed by Monday, so the weeks come out in calendar order.
        for (auto& w : r.weeks) p.weeks.push_back(w.second);
    }
    for (TPupilFigures& p : pupils) p.name.shrink_to_fit();
    std::vector<std::string> keys;
    // Indexes are sorted instead of pupils, because keys[i] must keep matching pupils[i] during
    // the sort. The id settles equal names, which makes the order the same on each run.
    std::vector<size_t> order(pupils.size());
    for (size_t i = 0; i < pupils.size(); ++i) {
        order[i] = i;
        keys.push_back(Lower(pupils[i].name));
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const TPupilFigures &pa = pupils[a], &pb = pupils[b];
        if (pa.stored != pb.stored) return pa.stored;
        if (pa.stored && keys[a] != keys[b]) return keys[a] < keys[b];
        return pa.id < pb.id;
    });
    std::vector<TPupilFigures> sorted;
    sorted.reserve(pupils.size());
    for (size_t i : order) sorted.push_back(std::move(pupils[i]));
    pupils = std::move(sorted);
}

std::string DayText(int32_t day) {
    if (day == kNoDay) return "";
    int y, m, d;
    CivilFromDays(day, y, m, d);
    char text[32];
    snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

std::string TenthsText(int32_t tenths) {
    if (tenths < 0) return "";
    char text[32];
    snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    return text;
}
