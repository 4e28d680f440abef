#pragma once
// The scripted platform installed for exactly as long as this object lives: declared in
// a test or a fixture, it is removed again however the test ends (a failed ASSERT
// included), so no later test talks to a platform that is gone.

#include "shell/ui/Platform.h"

namespace testing_support {

class TPlatformFake : public shell::TScriptedPlatform {
public:
    TPlatformFake() { shell::SetPlatform(this); }
    ~TPlatformFake() override { shell::SetPlatform(nullptr); }
    TPlatformFake(const TPlatformFake&) = delete;
    TPlatformFake& operator=(const TPlatformFake&) = delete;
};

} // namespace testing_support
