#include "FormsResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerFormsResources()
{
    Q_INIT_RESOURCE(aboutmatrix);
}

void initFormsResources()
{
    static std::once_flag once;
    std::call_once(once, registerFormsResources);
}
