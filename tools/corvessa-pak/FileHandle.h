#pragma once
// An open host file descriptor, closed when the object goes.
#include <unistd.h>

#include <utility>

namespace corvessa_pak {

class TFileHandle {
public:
    explicit TFileHandle(int handle = -1) : FHandle(handle) {}
    ~TFileHandle()
    {
        if (FHandle >= 0) ::close(FHandle);
    }
    TFileHandle(TFileHandle&& other) noexcept : FHandle(std::exchange(other.FHandle, -1)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept
    {
        std::swap(FHandle, other.FHandle);
        return *this;
    }

    int Get() const { return FHandle; }  // -1 when none is open

private:
    int FHandle;
};

}  // namespace corvessa_pak
