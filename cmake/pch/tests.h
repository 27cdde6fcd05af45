// Precompiled for the test programs: the screens' headers and GoogleTest.
#pragma once
#include "ui.h"
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
