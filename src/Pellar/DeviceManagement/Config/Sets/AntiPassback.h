#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>
#include <vector>

namespace pel {

/// A reader that may follow another.
struct PELLAR_API AntiNextCardReader {
    int CardReaderId = 0;
    std::string HostGuid;
};

struct PELLAR_API AntiCardReader {
    bool Enable = false;
    int CardReaderId = 0;
    std::vector<AntiNextCardReader> CardReaderNextList; ///< Sent only with rule 0.
};

/// A controller that takes part in a rule set.
struct PELLAR_API AntiHost {
    std::string HostGuid;
    std::string HostSerialNum;
    std::vector<AntiCardReader> CardReaderLists;
};

/// An anti-passback rule set. With neither a sector nor a server, none of it is sent.
struct PELLAR_API AntiSubMarineBack {
    bool enable = false;        ///< If false, the write sends an empty text.
    int SectorId = -1;          ///< Used when 1 or more.
    std::string SeverGuid;      ///< Used when there is no sector.
    int AntiRule = 0;           ///< Rule 0 chains the readers.
    int FirstCardReaderId = -1; ///< With rule 0, and when 1 or more: where the chain begins.
    std::string FirstHostGuid;  ///< The controller of that reader.
    std::vector<AntiHost> AntiHostList;
    std::vector<std::string> AntiDelHostList; ///< The GUIDs of controllers to remove.
};

/// Writes a rule set. It cannot be read.
class PELLAR_API CAntiSubMarineBackConfig : public AbstractVXRConfigParams<AntiSubMarineBack>,
                                            public Groundel::CSingleton<CAntiSubMarineBackConfig> {
    PELLAR_CONFIG_MEMBERS(CAntiSubMarineBackConfig, AntiSubMarineBack);
    bool MakeSetConfigXML() override;
};

struct PELLAR_API AntiSubMarineBackDel {
    std::vector<std::string> DelHostList; ///< GUIDs.
};

/// Removes controllers from anti-passback. There is nothing to read.
class PELLAR_API CAntiSubMarineBackDel : public AbstractVXRConfigParams<AntiSubMarineBackDel>,
                                         public Groundel::CSingleton<CAntiSubMarineBackDel> {
    PELLAR_CONFIG_MEMBERS(CAntiSubMarineBackDel, AntiSubMarineBackDel);
    bool MakeSetConfigXML() override;
};

struct PELLAR_API AntiSubMarineBackRecordDel {
    std::vector<std::string> DelRecordCardList;
};

/// Deletes the anti-passback records of cards. There is nothing to read.
class PELLAR_API CAntiSubMarineBackRecordDel : public AbstractVXRConfigParams<AntiSubMarineBackRecordDel>,
                                               public Groundel::CSingleton<CAntiSubMarineBackRecordDel> {
    PELLAR_CONFIG_MEMBERS(CAntiSubMarineBackRecordDel, AntiSubMarineBackRecordDel);
    bool MakeSetConfigXML() override;
};

} // namespace pel
