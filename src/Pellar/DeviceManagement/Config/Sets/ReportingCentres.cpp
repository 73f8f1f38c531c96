#include <Pellar/DeviceManagement/Config/Sets/ReportingCentres.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetReportType = 4103;
constexpr int kSetReportType = 4015;
constexpr int kGetNetworkCentre = 4104;
constexpr int kSetNetworkCentre = 4016;
constexpr int kGetWirelessCentre = 4105;
constexpr int kSetWirelessCentre = 4017;

template <class Report, class Visitor>
void VisitReportType(Report& report, Visitor&& key)
{
    key("centerGroupNo", report.centerGroupNo);
    key("enabled", report.enabled);
    key("dataType", report.dataType);
    key("alarmModes", report.alarmModes, NumberList{});
}

template <class Centre, class Visitor>
void VisitNetworkCentre(Centre& centre, Visitor&& key)
{
    key("netCenterNo", centre.netCenterNo);
    key("addressType", centre.addressType);
    key("ip", centre.ip);
    key("domainName", centre.domainName);
    key("port", centre.port);
    key("reportProto", centre.reportProto);
    key("deviceID", centre.deviceID);
    key("netType", centre.netType);
}

template <class Centre, class Visitor>
void VisitWirelessCentre(Centre& centre, Visitor&& key)
{
    key("apnName", centre.apnName);
    key("simNum", centre.simNum);
    key("ip_1", centre.ip_1);
    key("port_1", centre.port_1);
    key("reportProto_1", centre.reportProto_1);
    key("deviceID_1", centre.deviceID_1);
}

} // namespace

void CReportTypeParamsConfig::InitParams()
{
    getRequestXml =
        DevParamGet(Head::Gbk, kGetReportType, "centerGroupNo", WrittenUnsigned::Write(params.centerGroupNo));
    VisitReportType(params, KeyDeclarer{getValues});
}

void CReportTypeParamsConfig::GetParams(ReportTypeParameters& report)
{
    VisitReportType(report, KeyReader{getValues});
}

void CReportTypeParamsConfig::SetParams(const ReportTypeParameters& report)
{
    setRequestHead = KeyMapSetHead(Head::Gbk, kSetReportType);
    VisitReportType(report, KeyWriter{setValues});
}

void CNetworkCenterParamsConfig::InitParams()
{
    getRequestXml = DevParamGet(Head::Gbk, kGetNetworkCentre, "netCenterNo", "1");
    VisitNetworkCentre(params, KeyDeclarer{getValues});
}

void CNetworkCenterParamsConfig::GetParams(NetworkCenterParameters& centre)
{
    VisitNetworkCentre(centre, KeyReader{getValues});
}

void CNetworkCenterParamsConfig::SetParams(const NetworkCenterParameters& centre)
{
    setRequestHead = KeyMapSetHead(Head::Gbk, kSetNetworkCentre);
    VisitNetworkCentre(centre, KeyWriter{setValues});
}

void CWirelessCenterParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetWirelessCentre);
    VisitWirelessCentre(params, KeyDeclarer{getValues});
}

void CWirelessCenterParamsConfig::GetParams(WirelessCenterParameters& centre)
{
    VisitWirelessCentre(centre, KeyReader{getValues});
}

void CWirelessCenterParamsConfig::SetParams(const WirelessCenterParameters& centre)
{
    setRequestHead = KeyMapSetHead(Head::Gbk, kSetWirelessCentre);
    VisitWirelessCentre(centre, KeyWriter{setValues});
}

} // namespace pel
