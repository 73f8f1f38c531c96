#include <Pellar/DeviceManagement/Config/Sets/CardLists.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetAntiPath = 4205;
constexpr int kGetInterlocks = 4206;
constexpr int kGetPhoneControls = 4207;
constexpr int kGetCardPasswords = 4208;
constexpr int kGetCards = 4209;

} // namespace

void CAntiPathInfoConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetAntiPath);
    getValues.clear();
}

void CAntiPathInfoConfig::GetParams(AntiPathInfoParmeters& path)
{
    const KeyReader key{getValues};
    key("Enable", path.Enable);
    key("FirstReaderId", path.FirstReaderId);
    key("Total", path.Total);
    AppendRecords(path.antiPathList, path.Total, *this, &CAntiPathInfoConfig::GetSubParams);
}

void CAntiPathInfoConfig::GetSubParams(AntiPath& record, int n)
{
    const KeyReader key{getValues};
    key(MakeCfgKeyVaule("ReaderId", n), record.ReaderId);
    key(MakeCfgKeyVaule("FollowReaderIds", n), record.FollowReaderIds);
}

void CMultiDoorLockConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetInterlocks);
    getValues.clear();
}

void CMultiDoorLockConfig::GetParams(MultiDoorLockParmeters& interlocks)
{
    const KeyReader key{getValues};
    key("Enable", interlocks.Enable);
    key("Total", interlocks.Total);
    AppendRecords(interlocks.multiDoorLockList, interlocks.Total, *this, &CMultiDoorLockConfig::GetSubParams);
}

void CMultiDoorLockConfig::GetSubParams(MultiDoorLock& record, int n)
{
    const KeyReader key{getValues};
    key(MakeCfgKeyVaule("MultiDoorLock", n), record.Value);
}

void CPhoneControlConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetPhoneControls);
    getValues.clear();
}

void CPhoneControlConfig::GetParams(PhoneControlParameters& phones)
{
    const KeyReader key{getValues};
    key("Total", phones.Total);
    AppendRecords(phones.phoneControlList, phones.Total, *this, &CPhoneControlConfig::GetSubParams);
}

void CPhoneControlConfig::GetSubParams(PhoneControl& record, int n)
{
    const KeyReader key{getValues};
    key(MakeCfgKeyVaule("PhoneNo", n), record.PhoneNo);
    key(MakeCfgKeyVaule("OpenDoors", n), record.OpenDoors);
    key(MakeCfgKeyVaule("CloseDoors", n), record.CloseDoors);
    key(MakeCfgKeyVaule("NormalOpens", n), record.NormalOpens);
    key(MakeCfgKeyVaule("NormalCloses", n), record.NormalCloses);
    key(MakeCfgKeyVaule("ArmAlarmIns", n), record.ArmAlarmIns);
    key(MakeCfgKeyVaule("DisarmAlarmIns", n), record.DisarmAlarmIns);
}

void CCardPwdConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetCardPasswords);
    getValues.clear();
}

void CCardPwdConfig::GetParams(CardPwdParameters& passwords)
{
    const KeyReader key{getValues};
    key("Total", passwords.Total);
    AppendRecords(passwords.cardPwdList, passwords.Total, *this, &CCardPwdConfig::GetSubParams);
}

void CCardPwdConfig::GetSubParams(CardPwd& record, int n)
{
    const KeyReader key{getValues};
    key(MakeCfgKeyVaule("CardNo", n), record.CardNo);
    key(MakeCfgKeyVaule("Passwd", n), record.Passwd);
    key(MakeCfgKeyVaule("IsValid", n), record.IsValid);
}

void CAllCardParameters::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetCards);
    getValues.clear();
}

void CAllCardParameters::GetParams(CardParametes& cards)
{
    const KeyReader key{getValues};
    key("Total", cards.Total);
    AppendRecords(cards.cardParamList, cards.Total, *this, &CAllCardParameters::GetSubParams);
}

void CAllCardParameters::GetSubParams(CardParam& record, int n)
{
    const KeyReader key{getValues};
    key(MakeCfgKeyVaule("CardNo", n), record.CardNo);
    key(MakeCfgKeyVaule("BeginTime", n), record.BeginTime);
    key(MakeCfgKeyVaule("EndTime", n), record.EndTime);
}

} // namespace pel
