// Stores a profile with the program's own store code, for the end-to-end
// scripts:  mkprofile DATAFOLDER NAME [field=value ...]
// Fields: level, exercises, log, character, style, ops (five digits 0/1,
// e.g. 10000 for addition only), max (rangeMax of every operation), step
// (maxStep of addition and subtraction), music, speech, effects; switches:
// switch (0/1), device (1..5), count (1/2), directions (0/1), scan, hold,
// spoken (0/1), timer (0/1).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/datafile.h"
#include "game/model/usersettings.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: mkprofile DATAFOLDER NAME [field=value ...]\n");
        return 2;
    }
    UserSettings s = defaultSettings;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            fprintf(stderr, "not field=value: %s\n", argv[i]);
            return 2;
        }
        std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
        int v = atoi(value.c_str());
        if (key == "level") s.level = v;
        else if (key == "exercises") s.exercisesPerGame = v;
        else if (key == "log") s.logExercises = static_cast<uint8_t>(v);
        else if (key == "character") s.character = v;
        else if (key == "style") s.backgroundStyle = v;
        else if (key == "music") s.musicOn = static_cast<uint8_t>(v);
        else if (key == "speech") s.speechOn = static_cast<uint8_t>(v);
        else if (key == "effects") s.effectsOn = static_cast<uint8_t>(v);
        else if (key == "max") for (int32_t& m : s.rangeMax) m = v;
        else if (key == "step") s.maxStep[0] = s.maxStep[1] = v;
        else if (key == "switch") s.control.switchControl = static_cast<uint8_t>(v);
        else if (key == "device") s.control.inputDevice = v;
        else if (key == "count") s.control.switchCount = v;
        else if (key == "directions") s.control.directionSwitches = static_cast<uint8_t>(v);
        else if (key == "scan") s.control.scanTime = v;
        else if (key == "hold") s.control.holdTime = v;
        else if (key == "spoken") s.control.spokenScanning = static_cast<uint8_t>(v);
        else if (key == "timer") s.control.scanTimer = static_cast<uint8_t>(v);
        else if (key == "ops" && value.size() == 5) for (int k = 0; k < 5; ++k) s.opEnabled[k] = value[k] == '1';
        else {
            fprintf(stderr, "unknown field: %s\n", argv[i]);
            return 2;
        }
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/') folder += '/';
    TDataFile store(folder.c_str(), sizeof(UserSettings));
    if (store.FindUser(argv[2]))
        store.StorePayload(argv[2], &s);
    else
        store.AddUser(argv[2], &s);
    store.Save();
    return store.FindUser(argv[2]) ? 0 : 1;
}
