#include "winbase.h"

HINSTANCE winbase_instance() {
    // Any non-null value serves: nothing dereferences the instance.
    return reinterpret_cast<HINSTANCE>(0x400000);
}
