#pragma once
// Captures what an object's DefineProperties declares, as a layout reader and writer use it.
#include <functional>
#include <string>

#include "platform/core/Filer.h"

namespace testing_support {

class TCapturingFiler : public TFiler {
public:
    void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)> readData,
                              std::function<void(TStream&)> writeData, bool hasData) override
    {
        Name = name;
        Read = std::move(readData);
        Write = std::move(writeData);
        HasData = hasData;
    }
    std::string Name;
    std::function<void(TStream&)> Read, Write;
    bool HasData = false;
};

}  // namespace testing_support
