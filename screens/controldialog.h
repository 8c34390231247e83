// The control dialog: whether the child uses external switches, which device
// gives them, the switch arrangement, the serial port of a switch box and
// the hold and scan times. Every control writes the pupil's settings at
// once; the arrangement, held in the dialog as one choice of three, is
// written back after every event and idle step.
#pragma once
#include <cstdint>

#include "platform/controlsettings.h"
#include "ui/dialog.h"

struct TExtDev;
class TCustomSelector;
class TTextButton;
class TStaticText;
class TLabel;
class TAnalogSel;

// The three ways of using switches the dialog offers.
constexpr int32_t kArrangementOneSwitch = 1;
constexpr int32_t kArrangementTwoSwitches = 2;
constexpr int32_t kArrangementDirections = 3;

// The arrangement shown for stored settings, and written back into them.
int32_t ArrangementOf(const ControlSettings& settings);
void StoreArrangement(ControlSettings* settings, int32_t arrangement);

class TControlDialog : public TDialog {
public:
    ControlSettings* settings = nullptr;   // the pupil's, edited in place
    int32_t arrangement = kArrangementOneSwitch;
    int32_t lastSwitchControl = -1;
    int32_t lastDevice = 0;
    int32_t lastArrangement = 0;
    TCustomSelector* switchCheck = nullptr;
    TTextButton* helpButton = nullptr;
    TTextButton* testButton = nullptr;
    TCustomSelector* deviceGroup = nullptr;
    TCustomSelector* arrangementGroup = nullptr;
    TCustomSelector* portGroup = nullptr;
    TStaticText* holdHeading = nullptr;
    TLabel* holdLabel = nullptr;
    TAnalogSel* holdSelector = nullptr;
    TStaticText* holdUnit = nullptr;
    TStaticText* scanHeading = nullptr;
    TLabel* scanLabel = nullptr;
    TAnalogSel* scanSelector = nullptr;
    TStaticText* scanUnit = nullptr;
    TCustomSelector* scanOptions = nullptr;   // spoken scanning, scan timer
    TExtDev* testDevice = nullptr;         // owned while the test runs

    explicit TControlDialog(ControlSettings* settings);
    ~TControlDialog() override;
    // Shows and hides the controls that the current choices make sense for.
    void Idle() override;
    void HandleEvent(TEvent* e) override;
};
