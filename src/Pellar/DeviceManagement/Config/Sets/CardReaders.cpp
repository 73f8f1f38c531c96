#include <Pellar/DeviceManagement/Config/Sets/CardReaders.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetReader = 1002;
constexpr int kSetReader = 2002;
constexpr int kGetReaderAbility = 4143;
constexpr int kGetVerifyPlan = 4204;

template <class Reader, class Visitor>
void VisitReader(Reader& reader, Visitor&& key)
{
    key("enable", reader.enable, InOptValue);
    key("okLedPolarity", reader.okLedPolarity, InOptValue);
    key("errorLedPolarity", reader.errorLedPolarity, InOptValue);
    key("buzzerPolarity", reader.buzzerPolarity, InOptValue);
    key("swipeInterval", reader.swipeInterval);
    key("pressTimeout", reader.pressTimeout);
    key("enableFailAlarm", reader.enableFailAlarm, InOptValue);
    key("maxFailNum", reader.maxFailNum);
    key("tamperCheck", reader.tamperCheck, InOptValue);
    key("offCheckTime", reader.offCheckTime);
    key("buzzerTime", reader.buzzerTime, DeclaredZero);
    key("cardreaddes", reader.cardreaddes, DeclaredZero | OnlyRead);
    key("cardreaderfunc", reader.cardreaderfunc, DeclaredZero | OnlyRead);
    key("fingerchecklevel", reader.fingerchecklevel, DeclaredZero | InOptValue);
    key("fingerimgqa", reader.fingerimgqa, DeclaredZero | InOptValue);
    key("fingertimeout", reader.fingertimeout, DeclaredZero | InOptValue);
    key("fingerinterval", reader.fingerinterval, DeclaredZero | InOptValue);
    key("fingermode", reader.fingermode, DeclaredZero | InOptValue);
    key("fingersensitive", reader.fingersensitive, DeclaredZero | InOptValue);
    key("fingercondition", reader.fingercondition, DeclaredZero | InOptValue);
    key("facematchthresholdn", reader.facematchthresholdn, DeclaredZero);
    key("faceqa", reader.faceqa, DeclaredZero);
    key("facetimeout", reader.facetimeout, DeclaredZero | InOptValue);
    key("faceinterval", reader.faceinterval, DeclaredZero | InOptValue);
    key("facesensitometry", reader.facesensitometry, DeclaredZero);
    key("facematchthreshold1", reader.facematchthreshold1, DeclaredZero);
    key("livebodydetect", reader.livebodydetect, DeclaredZero | InOptValue);
    key("facematchsecuritylevel1", reader.facematchsecuritylevel1, DeclaredZero);
    key("facematchsecurityleveln", reader.facematchsecurityleveln, DeclaredZero);
    key("envirMode", reader.envirMode);
    key("liveDetLevelSet", reader.liveDetLevelSet);
    key("liveDetAntiAttackCntLimit", reader.liveDetAntiAttackCntLimit);
    key("enableLiveDetAntiAttack", reader.enableLiveDetAntiAttack);
    key("fingerPrintCapacity", reader.fingerPrintCapacity, OnlyRead);
    key("fingerPrintNum", reader.fingerPrintNum, OnlyRead);
    key("enableFingerPrintNum", reader.enableFingerPrintNum, Optional | OnlyRead);
}

template <class Ability, class Visitor>
void VisitReaderAbility(Ability& ability, Visitor&& key)
{
    key("cardReaderFunction", ability.cardReaderFunction);
    key("cardReaderDescription", ability.cardReaderDescription);
    key("fingerPrintCheckLevel", ability.fingerPrintCheckLevel);
    key("fingerPrintImageQuality", ability.fingerPrintImageQuality);
    key("fingerPrintContrastTimeOut", ability.fingerPrintContrastTimeOut);
    key("fingerPrintRecogizeInterval", ability.fingerPrintRecogizeInterval);
    key("fingerPrintMatchFastMode", ability.fingerPrintMatchFastMode);
    key("fingerPrintModuleSensitive", ability.fingerPrintModuleSensitive);
    key("fingerPrintModuleLightCondition", ability.fingerPrintModuleLightCondition);
    key("faceMatchThresholdN", ability.faceMatchThresholdN);
    key("faceQuality", ability.faceQuality);
    key("faceRecogizeTimeOut", ability.faceRecogizeTimeOut);
    key("faceRecogizeInterval", ability.faceRecogizeInterval);
    key("faceImageSensitometryl", ability.faceImageSensitometryl);
    key("faceMatchThreshold1", ability.faceMatchThreshold1);
    key("livingBodyDetect", ability.livingBodyDetect);
    key("buzzerTime", ability.buzzerTime);
    key("faceMatch1SecurityLevel", ability.faceMatch1SecurityLevel);
    key("faceMatchNSecurityLevel", ability.faceMatchNSecurityLevel);
    key("envirMode", ability.envirMode);
    key("liveDetLevelSet", ability.liveDetLevelSet);
    key("liveDetAntiAttackCntLimit", ability.liveDetAntiAttackCntLimit);
    key("enableLiveDetAntiAttack", ability.enableLiveDetAntiAttack);
    key("fingerPrintCapacity", ability.fingerPrintCapacity);
    key("fingerPrintNum", ability.fingerPrintNum);
    key("enableFingerPrintNum", ability.enableFingerPrintNum);
}

template <class Plan, class Visitor>
void VisitVerifyPlan(Plan& plan, Visitor&& key)
{
    key("CardReaderId", plan.CardReaderId, Optional);
    key("Monday", plan.Monday);
    key("Tuesday", plan.Tuesday);
    key("Wedesday", plan.Wednesday); // The device spells this key without the first n.
    key("Thursday", plan.Thursday);
    key("Friday", plan.Friday);
    key("Saturday", plan.Saturday);
    key("Sunday", plan.Sunday);
}

} // namespace

void CCardReaderInfoParamsConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetReader, params.readerIndex);
    VisitReader(params, KeyDeclarer{getValues});
}

void CCardReaderInfoParamsConfig::GetParams(CardReaderConfigParameters& reader)
{
    VisitReader(reader, KeyReader{getValues});
}

void CCardReaderInfoParamsConfig::SetParams(const CardReaderConfigParameters& reader)
{
    setRequestHead = DevInfoSetHead(kSetReader, reader.readerIndex);
    VisitReader(reader, KeyWriter{setValues});
}

void CCardReaderAbilityConfg::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetReaderAbility);
    VisitReaderAbility(params, KeyDeclarer{getValues});
}

void CCardReaderAbilityConfg::GetParams(CardReaderAbility& ability)
{
    VisitReaderAbility(ability, KeyReader{getValues});
}

void CCardRearderVerfiyConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetVerifyPlan, params.CardReaderId);
    getValues.clear();
}

void CCardRearderVerfiyConfig::GetParams(CardReaderVerfiyParmeters& plan)
{
    VisitVerifyPlan(plan, KeyReader{getValues});
}

} // namespace pel
