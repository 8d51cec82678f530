// The About window: who made the program, its version, and a pointer to the read-me file.
#pragma once

#include "app/Form.h"

namespace vemo {

class TfrmSubform : public Form {
public:
    void Build() override;
};

extern TfrmSubform *frmSubform;

}  // namespace vemo
