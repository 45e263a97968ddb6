// SettingsClassFactory: makes the page extension objects, and keeps the server locked on request.
#pragma once

#include "com.h"

// A factory with reference count 0, or null when memory is short.
IClassFactory* NewSettingsClassFactory();
