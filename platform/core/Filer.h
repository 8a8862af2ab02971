// The interface between persistent objects and the form-file reader and writer: extra data
// declared by DefineProperties, and the value readers and writers its callbacks use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

class TStream;
class TPersistent;
class TComponent;

// The kinds of value a form file holds.
enum class TValueType { Null, List, Integer, String, Ident, False, True, Binary, Set, Collection, Extended };

// Reads the values of one property declared with DefineProperty.
class TReader {
public:
    virtual ~TReader() = default;
    virtual TValueType NextValue() = 0;
    virtual int64_t ReadInteger() = 0;
    virtual std::string ReadString() = 0;
    virtual bool ReadBoolean() = 0;
    virtual std::string ReadIdent() = 0;
    virtual double ReadFloat() = 0;
    virtual void ReadListBegin() = 0;
    virtual void ReadListEnd() = 0;
    virtual bool EndOfList() = 0;
    // The component being read, and the root of the file.
    virtual TComponent* Root() const = 0;
};

// Writes the values of one property declared with DefineProperty.
class TWriter {
public:
    virtual ~TWriter() = default;
    virtual void WriteInteger(int64_t value) = 0;
    virtual void WriteString(const std::string& value) = 0;
    virtual void WriteBoolean(bool value) = 0;
    virtual void WriteIdent(const std::string& ident) = 0;
    virtual void WriteFloat(double value) = 0;
    virtual void WriteListBegin() = 0;
    virtual void WriteListEnd() = 0;
    virtual TComponent* Root() const = 0;
};

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;
using TStreamProc = std::function<void(TStream&)>;

// Handed to TPersistent::DefineProperties. The reader calls the read procedure when the file holds
// the named property; the writer calls the write procedure when HasData is true.
class TFiler {
public:
    virtual ~TFiler() = default;
    virtual void DefineProperty(const std::string& name, TReaderProc readData, TWriterProc writeData,
                                bool hasData) = 0;
    virtual void DefineBinaryProperty(const std::string& name, TStreamProc readData, TStreamProc writeData,
                                      bool hasData) = 0;
    virtual bool IsReading() const = 0;
};

} // namespace vcl
