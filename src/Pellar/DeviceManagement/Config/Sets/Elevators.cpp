#include <Pellar/DeviceManagement/Config/Sets/Elevators.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>
#include <Pellar/DeviceManagement/Config/Private/NestedDocuments.h>

namespace pel {
namespace {

constexpr int kSetFloorRelay = 4144;
constexpr int kGetDistractStatus = 4145;

template <class Status, class Visitor>
void VisitDistractStatus(Status& status, Visitor&& key)
{
    key("distractControlStatus", status.distractControlStatus);
    key("distractDismantleStatus", status.distractDismantleStatus);
}

} // namespace

void CDistractStatusParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetDistractStatus);
    VisitDistractStatus(params, KeyDeclarer{getValues});
}

void CDistractStatusParamsConfig::GetParams(DistractParameters& status)
{
    VisitDistractStatus(status, KeyReader{getValues});
}

void CFloorRelayParamsConfig::SetParams(const FloorRelayParameters& relay)
{
    setRequestXml = NestedSetDocument(kSetFloorRelay, MakeSTDXml(relay));
}

std::string CFloorRelayParamsConfig::MakeSTDXml(const FloorRelayParameters& /*relay*/)
{
    // This request carries no inner document.
    return {};
}

} // namespace pel
