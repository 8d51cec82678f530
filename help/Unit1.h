// The help window: shows the help text or the version history, both delivered beside the program.
#pragma once

#include "app/Form.h"

namespace vemo {

class TfrmPom : public Form {
public:
    void Build() override;
};

extern TfrmPom *frmPom;

}  // namespace vemo
