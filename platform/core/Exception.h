#pragma once
// The error family every part of the system raises. Each carries the text that the user
// sees; handlers catch by family, so new kinds derive from the nearest relative.
#include <stdexcept>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }
private:
    std::string FMessage;
};

#define CORVESSA_EXCEPTION(Name, Base) \
    class Name : public Base { public: using Base::Base; }

// Raised to unwind silently: the application's error handler never shows it.
CORVESSA_EXCEPTION(EAbort, Exception);
CORVESSA_EXCEPTION(EOutOfResources, Exception);
CORVESSA_EXCEPTION(EOutOfMemory, Exception);
CORVESSA_EXCEPTION(EConvertError, Exception);
CORVESSA_EXCEPTION(EInvalidGraphic, Exception);
CORVESSA_EXCEPTION(EInvalidOperation, Exception);
CORVESSA_EXCEPTION(EAssignError, Exception);
CORVESSA_EXCEPTION(EListError, Exception);
CORVESSA_EXCEPTION(EThread, Exception);
CORVESSA_EXCEPTION(EInOutError, Exception);
CORVESSA_EXCEPTION(EStreamError, Exception);
CORVESSA_EXCEPTION(EFileStreamError, EStreamError);
CORVESSA_EXCEPTION(EFOpenError, EFileStreamError);
CORVESSA_EXCEPTION(EFCreateError, EFileStreamError);
CORVESSA_EXCEPTION(EReadError, EStreamError);
CORVESSA_EXCEPTION(EWriteError, EStreamError);
CORVESSA_EXCEPTION(ELayoutError, Exception);

#undef CORVESSA_EXCEPTION

// Raises EAbort, the platform's silent way to give up an operation.
[[noreturn]] void Abort();
