#pragma once
// COM for the calling thread while a WIC call runs; a thread that has it already keeps it.
// Windows only: included by the Windows Imaging Component's users alone.
#include <windows.h>

class TComScope {
public:
    TComScope() : FResult(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~TComScope()
    {
        if (SUCCEEDED(FResult)) CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    HRESULT FResult;
};
