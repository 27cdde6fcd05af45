#pragma once
// Sets a scripted user interface for the life of a test; an unscripted
// question fails the test.
#include "base/TInterfazGuion.h"

#include <gtest/gtest.h>

class GuionPrueba : public TInterfazGuion {
public:
    GuionPrueba()
    {
        onFallo = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
        setUI(this);
    }
    ~GuionPrueba() override { setUI(nullptr); }
};
