/*
 * Keeps the one report environment as a function-local static, built on first call.
 */
#include "reports/TEntornoInformes.h"

TEntornoInformes& ENTORNOINFORMES()
{
    static TEntornoInformes e;
    return e;
}
