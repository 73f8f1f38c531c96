#pragma once

#include <Pellar/DeviceManagement/Config/Catalogue.h>
#include <Pellar/Export.h>

#include <map>
#include <string>
#include <utility>

namespace pel {

/// What every configuration class is made of. `T` is its parameter structure.
///
///     DoorConfigParameters door;
///     door.doorIndex = 1;
///     if (!CDoorInfoParamsConfig::Instance().GetConfigParams("gate", door))
///         Report(Groundel::Error::GetLastError());
///
/// Any thread may read and write, on any number of devices at once: one class serves them all, and no call waits for
/// another call's device. Each call gets its own device's values and sends its own document. Copying and assigning
/// an object take no lock.
template <class T>
class PELLAR_API AbstractVXRConfigParams {
public:
    AbstractVXRConfigParams();
    AbstractVXRConfigParams(const AbstractVXRConfigParams& other);
    AbstractVXRConfigParams& operator=(const AbstractVXRConfigParams& other);
    ~AbstractVXRConfigParams();

    /// Reads the configuration of the device under `indexCode`. `config` brings the input fields, such as a door's
    /// number, and receives the result. Unless a field says otherwise, a value that the reply lacks, or that is no
    /// number where one belongs, reads as 0, false or empty.
    ///
    /// False if the gateway fails or the reply is unreadable: the failure is logged, `Groundel::Error::GetLastError`
    /// has the gateway's last pair, and `config` is unchanged. Also false, with the pair (0, 119) and a warning, if
    /// `indexCode` holds a NUL, which would name another device; the gateway is not asked. Also false, with no pair, if
    /// memory runs out.
    virtual bool GetConfigParams(const std::string& indexCode, T& config);

    /// Writes the configuration to the device under `indexCode`. False if the gateway refuses it:
    /// `Groundel::Error::GetLastError` has its pair. Refuses an `indexCode` that holds a NUL as a read does. Also
    /// false, with the pair (0, 3) and an error that names the class and the field, if a text of `config` holds a
    /// control character other than tab, line feed and carriage return, which XML cannot carry; nothing is sent. Also
    /// false, with no pair, if memory runs out.
    virtual bool SetConfigParams(const std::string& indexCode, const T& config);

protected:
    /// The key of record `index` of a list: "CardNo" and 3 give "CardNo_3".
    std::string MakeCfgKeyVaule(const std::string& key, const int& index);

    std::string getRequestXml;
    std::map<std::string, std::string> getValues; ///< Outlives a read, so `InitParams` resets what the class reads.
    T params{};                                   ///< The caller's structure at the start of the last read.
    std::string setRequestXml;
    std::string setRequestHead;
    std::map<std::string, std::pair<std::string, std::string>> setValues; ///< Key to (cfgValue, optValue).

private:
    /// The first half of a read, under the class's lock: takes the caller's input and writes the request document.
    void Prepare(const T& config);

    /// The second half, under the class's lock: prepares again from the caller's input, so that the members hold this
    /// call's state, then reads the reply into `config`. False, with `config` unchanged, if the reply is refused.
    bool Filled(T& config, const char* reply);

    /// Writes `getRequestXml` and prepares `getValues`.
    virtual void InitParams() = 0;

    /// Fills the structure from `getValues`.
    virtual void GetParams(T& config) = 0;

    /// Adds the reply's values to `getValues`. False, with nothing added, if it is unreadable.
    virtual bool ParseParamsXML(const char* szParamsXML);

    /// Builds `setRequestXml` from `setRequestHead` and `setValues`.
    virtual bool MakeSetConfigXML();

    /// Writes `setRequestHead` and `setValues`, or the whole of `setRequestXml`.
    virtual void SetParams(const T& config) = 0;
};

} // namespace pel

/// The members that every configuration class declares. What follows it is private.
#define PELLAR_CONFIG_MEMBERS(Class, Params)                                                                           \
public:                                                                                                                \
    Class();                                                                                                           \
    ~Class();                                                                                                          \
                                                                                                                       \
private:                                                                                                               \
    void InitParams() override;                                                                                        \
    void GetParams(Params&) override;                                                                                  \
    void SetParams(const Params&) override
