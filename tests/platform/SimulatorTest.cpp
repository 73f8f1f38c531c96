#include <Support/SiteTest.h>

#include <VXR/VXR.h>

namespace {

using namespace Simulator;
using namespace VXR;

// Other tests rely on the site to notice when it is sent something wrong.
class Gateway : public SiteTest {
protected:
    Gateway()
    {
        site.Add(Models::DoorController());
        VXR_Init({});
    }

    static int Add(const std::string& connection)
    {
        struVxrDevInfo info{"gate", {}, {}, {}};
        ("Driver=dev.orvan.sdk;IndexCode=gate;" + connection).copy(info.connectionString, 255);
        return VXR_OperateDev(OPT_ADD, &info, 1) == 0 ? 0 : VXR_GetLastError().code;
    }
};

TEST_F(Gateway, ChecksAddressAndPassword)
{
    const std::string account = "Connect=TCP/IP;Username=operator;";
    EXPECT_EQ(Add(account + "Target=192.0.2.17;Port=7400;Password=lantern-42;"), 0);
    EXPECT_EQ(Add(account + "Target=192.0.2.17;Port=7400;Password=wrong;"), kWrongPassword);
    EXPECT_EQ(Add(account + "Target=192.0.2.17;Port=7401;Password=lantern-42;"), kUnreachable);
    EXPECT_EQ(Add(account + "Target=192.0.2.17;Port=7400;Password=lantern-42"), kMalformed);
}

TEST_F(Gateway, RefusesMalformedDocuments)
{
    ASSERT_EQ(Add("Connect=COM;Target=COM3;"), 0);
    for (const char* document : {"", "</data></table>", "<table><head/></table>", "<table><head/><params/><data>"}) {
        EXPECT_NE(VXR_SetDevConfig({"gate"}, document), 0) << document;
        EXPECT_EQ(PairOf(VXR_GetLastError()), ErrorPair(kGatewayModule, kMalformed));
    }
}

} // namespace
