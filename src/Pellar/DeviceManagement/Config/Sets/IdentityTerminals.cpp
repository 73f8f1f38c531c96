#include <Pellar/DeviceManagement/Config/Sets/IdentityTerminals.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kSetTerminal = 4228;
constexpr int kGetTerminal = 4229;
constexpr int kGetTerminalAbility = 4230;

/// The settings and their abilities share the keys. The three that are numbers in the settings are optional there.
template <class Terminal, class Visitor>
void VisitTerminal(Terminal& terminal, Visitor&& key)
{
    constexpr KeyRules kNumber = std::is_same_v<decltype(terminal.comNo), int> ? Optional : Ordinary;
    key("terminalMode", terminal.terminalMode);
    key("idCardReader", terminal.idCardReader);
    key("camera", terminal.camera);
    key("fingerPrintModule", terminal.fingerPrintModule);
    key("videoStorageTime", terminal.videoStorageTime, kNumber);
    key("faceContrastThreshold", terminal.faceContrastThreshold, kNumber);
    key("twoDimensionCode", terminal.twoDimensionCode);
    key("blackListCheck", terminal.blackListCheck);
    key("idCardCheckCenter", terminal.idCardCheckCenter);
    key("faceAlgorithm", terminal.faceAlgorithm);
    key("comNo", terminal.comNo, kNumber);
    key("memoryLearning", terminal.memoryLearning);
    key("saveCertifiedImage", terminal.saveCertifiedImage);
    key("MCUVersion", terminal.MCUVersion, OnlyRead);
    key("usbOutput", terminal.usbOutput);
    key("serialOutput", terminal.serialOutput);
    key("readInfoOfCard", terminal.readInfoOfCard);
    key("workMode", terminal.workMode);
}

} // namespace

void CIdentityTerminalAbilityConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetTerminalAbility);
    VisitTerminal(params, KeyDeclarer{getValues});
}

void CIdentityTerminalAbilityConfig::GetParams(IdentityTerminalAbility& ability)
{
    VisitTerminal(ability, KeyReader{getValues});
}

void CIdentityTerminalParamsConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetTerminal);
    VisitTerminal(params, KeyDeclarer{getValues});
}

void CIdentityTerminalParamsConfig::GetParams(IdentityTerminalParam& terminal)
{
    VisitTerminal(terminal, KeyReader{getValues});
}

void CIdentityTerminalParamsConfig::SetParams(const IdentityTerminalParam& terminal)
{
    setRequestHead = KeyMapSetHead(Head::GbkStandalone, kSetTerminal);
    VisitTerminal(terminal, KeyWriter{setValues});
}

} // namespace pel
