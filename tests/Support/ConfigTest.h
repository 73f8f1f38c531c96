#pragma once

#include <Support/Fields.h>
#include <Support/HostTest.h>

#include <Simulator/Configurations.h>

#include <functional>
#include <map>

inline const std::string kGbk = R"(<?xml version="1.0" encoding="GBK"?><table><head version="1.0" charset="gbk"/>)";
inline const std::string kStandalone =
    R"(<?xml version="1.0" encoding="GBK" standalone="yes"?><table><head version="1.0" charset="gbk"/>)";
inline const std::string kUtf8 =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><table><head version="1.0" charset="utf-8"/>)";

// What follows the head of a document. An element's number is always -3.
std::string PlainGet(int command);
std::string EmptyDataGet(int command);
std::string DevInfoGet(int command);
std::string DevParamGet(int command, const std::string& key, const std::string& value);
std::string KeyMapSet(int command);
std::string DevInfoSet(int command);

std::string SetItem(int id, const std::string& key, const std::string& cfgValue, const std::string& optValue = "");

/// The printed document of an item-list set, with these lines inside its `data` element.
std::string ItemListSet(int command, const std::string& lines);

/// Checks one configuration class against a description of it. Lists of names have blanks between them.
class ClassCheck {
public:
    using Operation = std::function<bool()>;

    /// `fields` are all those of a fresh structure, in their order in memory.
    ClassCheck(const void* structure, std::size_t size, const Fields& fields, Operation get, Operation set);

    /// All other fields start as 0 or empty.
    ClassCheck& Defaults(const std::map<std::string, std::string>& values);

    /// The field that names the element in a request.
    ClassCheck& Index(const std::string& name);

    ClassCheck& Unread(const std::string& names);

    /// These keep the caller's value when the reply lacks them.
    ClassCheck& Optional(const std::string& names);

    /// What they become when the reply lacks them, where that is not 0 or empty.
    ClassCheck& WhenAbsent(const std::string& names, const std::string& value);

    /// The field's key, where that is not its name.
    ClassCheck& Key(const std::string& name, const std::string& key);

    /// These travel as `word` when they hold `value`. A flag travels as "1" unless it is named here.
    ClassCheck& Word(const std::string& names, const std::string& word, const std::string& value = "1");
    ClassCheck& FlagsAre(const std::string& word);

    ClassCheck& InOptValue(const std::string& names);
    ClassCheck& WrittenUnsigned(const std::string& names);
    ClassCheck& AlwaysWrittenAs(const std::string& name, const std::string& text);

    /// Checks the defaults and the get document, and that each key fills its own field and no other.
    ClassCheck& Gets(const std::string& document);

    /// Checks the set document, whose items have these keys in this order, and that a device gives them back.
    void Sets(const std::string& head, const std::string& keys);

    /// Checks that a write sends only the closing tags.
    void IsReadOnly();

private:
    struct Entry : Field {
        std::string key, initial, absent, word = {}, wordValue = {}, fixedText = {};
        bool unread = false, optional = false, inOptValue = false, writtenUnsigned = false;
    };

    Entry& Find(const std::string& name);
    ClassCheck& Mark(const std::string& names, bool Entry::*property);
    void ExpectToFillOnly(const Entry* target);
    void ExpectRoundTrip(const std::vector<std::string>& keys);

    std::vector<Entry> entries;
    std::string index;
    Operation get, set;
};

/// A door controller logged in as "door-controller".
class ConfigTest : public HostTest {
protected:
    static constexpr const char* kDevice = "door-controller";

    ConfigTest() { LogIn(Simulator::Models::DoorController()); }

    template <class Class, class Params>
    ClassCheck Check(Params& params, const Fields& fields)
    {
        return {&params, sizeof params, fields, [&] { return Class::Instance().GetConfigParams(kDevice, params); },
                [&] { return Class::Instance().SetConfigParams(kDevice, params); }};
    }

    /// Reads a class from a reply of the test's making.
    template <class Class, class Params>
    bool ReadText(Params& params, const std::string& reply)
    {
        site.Substitute({"VXR_GetDevConfig"}, reply);
        return Class::Instance().GetConfigParams(kDevice, params);
    }

    template <class Class, class Params>
    bool Read(Params& params, const Simulator::Values& values)
    {
        return ReadText<Class>(params, Simulator::MakeReply(values));
    }

    /// The document that a write sends.
    template <class Class, class Params>
    std::string Written(const Params& params)
    {
        Class::Instance().SetConfigParams(kDevice, params);
        return Sent({"VXR_SetDevConfig"}).back();
    }

    std::string LastGet() { return Sent({"VXR_GetDevConfig"}).back(); }
};
