#include <Pellar/DeviceManagement/Config/Sets/MultiAuthentication.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetMultiAuth = 4300;

template <class Setting, class Visitor>
void VisitMultiAuth(Setting& setting, Visitor&& key)
{
    key("enable", setting.enable, Optional);
    key("swipeInterval", setting.swipeInterval, Optional);
}

} // namespace

void CMultiAuthParamsConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetMultiAuth, params.index);
    VisitMultiAuth(params, KeyDeclarer{getValues});
}

void CMultiAuthParamsConfig::GetParams(MultiAuthConfigParameters& setting)
{
    VisitMultiAuth(setting, KeyReader{getValues});
}

} // namespace pel
