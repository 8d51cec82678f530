// The settings window: background colour, interface language and the two result options. Its
// creation handler loads the stored settings at start.
#pragma once

#include "app/Form.h"

class QRadioButton;

namespace vemo {

class TfrmNastroici : public Form {
public:
    void Build() override;

    QRadioButton *rus = nullptr;
    QRadioButton *eng = nullptr;
};

extern TfrmNastroici *frmNastroici;

}  // namespace vemo
