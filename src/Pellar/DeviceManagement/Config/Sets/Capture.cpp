#include <Pellar/DeviceManagement/Config/Sets/Capture.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetCapture = 4210;
constexpr int kSetCapture = 4125;

/// Entries that the text does not reach become 0.
struct ZeroFilledList : NumberList {
    template <std::size_t Count>
    static void Read(const std::string& text, int (&field)[Count])
    {
        std::fill_n(field, Count, 0);
        NumberList::Read(text, field);
    }
};

template <class Capture, class Visitor>
void VisitCapture(Capture& capture, Visitor&& key)
{
    key("snapTimes", capture.snapTimes);
    key("intervalTime", capture.intervalTime, ZeroFilledList{});
    key("picSize", capture.picSize);
    key("picQuality", capture.picQuality);
}

template <class Capture, class Visitor>
void VisitLinkCapture(Capture& capture, Visitor&& key)
{
    key("snapTimes", capture.snapTimes);
    key("intervalTime", capture.intervalTime);
}

} // namespace

void CCaptureParamsConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::Gbk, kGetCapture);
    VisitCapture(params, KeyDeclarer{getValues});
}

void CCaptureParamsConfig::GetParams(CaptureParameters& capture)
{
    VisitCapture(capture, KeyReader{getValues});
}

void CCaptureParamsConfig::SetParams(const CaptureParameters& capture)
{
    setRequestHead = KeyMapSetHead(Head::Gbk, kSetCapture);
    VisitCapture(capture, KeyWriter{setValues});
}

void CLinkCaptureConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetCapture);
    VisitLinkCapture(params, KeyDeclarer{getValues});
}

void CLinkCaptureConfig::GetParams(LinkCaptureParameters& capture)
{
    VisitLinkCapture(capture, KeyReader{getValues});
}

} // namespace pel
