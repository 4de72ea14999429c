#pragma once
// What a stored-layout reader or writer offers a persistent object that stores data of its
// own beside its published properties (TPersistent::DefineProperties).
#include <functional>
#include <string>

class TStream;

class TFiler {
public:
    virtual ~TFiler() = default;
    // readData gets a stream over the stored bytes; writeData is called only when hasData.
    virtual void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)> readData,
                                      std::function<void(TStream&)> writeData, bool hasData) = 0;
};
