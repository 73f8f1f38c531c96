// The login up to the point where the device is accepted.

#include <Support/LoginTest.h>

namespace {

using namespace pel;
using namespace Simulator;
using namespace std::string_literals;
using testing::Contains;
using testing::SizeIs;

// Serves twice in the tests: Sent({kResolve}) gives the questions put to the resolve server,
// site.Calls({kResolve}) the address they went to.
constexpr const char* kResolve = "NET_DVR_GetDVRIPByResolveSvr_EX";

// Starts from a door controller that a plain login reaches. The tests then change single values of
// login, device or indexCode and compare what went to the gateway, what data holds and what was
// logged.
class Connection : public LoginTest {
protected:
    Connection() { Use(Models::DoorController()); }

    Texts ConnectionStrings() { return Sent({"VXR_OperateDev", 1}); }
    // Reads "address|port", so "|0" stands for a login that resolved nothing: an empty address and
    // port 0.
    std::string Resolved() const { return Joined(data.resolvedAddress, data.resolvedPort); }

    /// The login ends before the gateway hears of it, with these lines ahead of its own. Returns where each line was
    /// written, as "file:line function".
    Texts ExpectNoConnectionString(ErrorPair pair, Texts lines)
    {
        EXPECT_FALSE(Attempt());
        EXPECT_EQ(PairOf(data), pair);
        EXPECT_EQ(Resolved(), "|0");
        EXPECT_THAT(ConnectionStrings(), IsEmpty());
        // The gateway step closes the log with a line of its own, which carries just the second
        // half of the pair: {0, 119} ends in "error code: 119". The address in it is the one from
        // the login, not a resolved one.
        lines.push_back("ERROR [pel]: Failed to MakeVXRConnectURLString, error code: " + std::to_string(pair.second) +
                        ", address: " + login.address);
        Texts logged = log.TakeLocated(), locations;
        for (std::string& line : logged) {
            // The location holds a source line number that shifts with edits, so it is cut off
            // before the texts are compared. rfind takes the last mark, as a message might hold "
            // @ " itself. Each line must have one: with npos, erase throws std::out_of_range.
            const std::size_t at = line.rfind(" @ ");
            locations.push_back(line.substr(at + 3));
            line.erase(at);
        }
        EXPECT_EQ(logged, lines);
        return locations;
    }
};

TEST_F(Connection, EachFormIsWrittenCharacterForCharacter)
{
    login.useTls = 1;
    login.checkCert = 2;
    ASSERT_TRUE(Attempt());
    EXPECT_THAT(ConnectionStrings(),
                ElementsAre("Driver=dev.orvan.sdk;Connect=TCP/IP;Target=192.0.2.17;Port=7400;Username=operator;"
                            "Password=lantern-42;DeviceID=1;DeviceModel=1;IndexCode=guid;UseTLS=1;CheckCert=2;"));
    EXPECT_EQ(Resolved(), "192.0.2.17|7400");
    // Looks for the first part of the password "lantern-42", so that a shortened or masked copy in
    // the log is caught as well.
    EXPECT_THAT(log.Take(), testing::Each(Not(HasSubstr("lantern"))));

    login.loginMode = 5;
    login.comPort = 3;
    login.baudRate = 57600;
    login.deployId = 9;
    login.password = "not;carried";
    // AttemptAgain logs in with the record as the TCP login left it. The "|0" below therefore
    // shows that a serial login clears the address and port it finds there.
    ASSERT_TRUE(AttemptAgain());
    EXPECT_THAT(ConnectionStrings(), ElementsAre("Driver=dev.orvan.sdk;Connect=COM;Target=COM3;BaudRate=57600;ECC=0;"
                                                 "DataBit=8;StopBit=1;DeployId=9;DeviceModel=1;IndexCode=guid;"));
    EXPECT_EQ(Resolved(), "|0");

    // This form takes the account from loginServerId. DeployId is 1 here although login.deployId
    // is still 9 from the serial login, and the password with its semicolon does no harm because
    // the form does not carry it.
    login.loginMode = 6;
    login.loginServerId = "gatehouse";
    ASSERT_TRUE(Attempt());
    EXPECT_THAT(
        ConnectionStrings(),
        ElementsAre("Driver=dev.orvan.sdk;Connect=Tavlink;DeployId=1;DeviceModel=1;IndexCode=guid;Account=gatehouse;"));
}

TEST_F(Connection, OtherModesReachNothing)
{
    // These modes fail with the pair {0, 0} and without a warning of their own; the closing
    // gateway line reports error code 0.
    for (const int mode : {1, 4, 8, -1}) {
        login.loginMode = mode;
        ExpectNoConnectionString({0, 0}, {});
        EXPECT_THAT(Calls(), IsEmpty());
    }
}

TEST_F(Connection, AHostNameIsResolved)
{
    if (!SystemResolvesLocalhost())
        GTEST_SKIP() << kNoLocalhost;
    // The simulated device has to sit at the address that localhost resolves to, or the login
    // would fail after a lookup that went well.
    device.address = "127.0.0.1";
    login.address = "localhost";
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(Resolved(), "127.0.0.1|7400");
}

TEST_F(Connection, ANameThatDoesNotResolveFailsEvenInTheCloudMode)
{
    login.address = "no..such"; // Not even a question to a name server can be made of this.
    // Mode 7 looks the device up by loginServerId, yet a name given in address is resolved first,
    // and its failure ends the login with 119 before the cloud is asked.
    for (const int mode : {0, 7}) {
        login.loginMode = mode;
        ExpectNoConnectionString(
            {0, 119}, {"WARN [pel]: Failed to NetDriveUtil::GetAddressByName, error code: 119, address: no..such"});
    }
}

TEST_F(Connection, AnUnusableAddressOrPortIsRefused)
{
    const auto warning = [](int mode) {
        return "WARN [pel]: Failed to resolve ip, loginMode : " + std::to_string(mode) + ", LoginServerID : id";
    };
    login.loginServerId = "id";
    login.port = 0;
    ExpectNoConnectionString({0, 119}, {warning(0)});
    login.port = 7400;
    login.address = "";
    ExpectNoConnectionString({0, 119}, {warning(0)});

    // In mode 3 the device is looked up by the name in loginServerId, hence the matching
    // device.name. Written into the connection string as it is, its address would bring along a
    // Port key of its own.
    login.loginMode = 3;
    device.name = "id";
    device.address = "192.0.2.17;Port=1";
    ExpectNoConnectionString({0, 119}, {warning(3)});
}

TEST_F(Connection, TheResolveServerIsAskedBySerialNumberAndThenByName)
{
    login.address = "192.0.2.200";
    login.port = 9;
    const auto questions = [&](int mode, const char* id) {
        login.loginMode = mode;
        login.loginServerId = id;
        EXPECT_TRUE(Attempt());
        EXPECT_EQ(Resolved(), "192.0.2.17|7400");
        EXPECT_EQ(site.Calls({kResolve}).at(0).device, "192.0.2.200:9");
        return Sent({kResolve});
    };
    // Mode 2 asks by serial number first. "SN-1017" is one, so a single question is enough;
    // "door-controller" is a name, so the first question finds nothing and a second goes out by
    // name. Mode 3 asks by name straight away.
    EXPECT_THAT(questions(2, "SN-1017"), ElementsAre("name= serial=SN-1017"));
    EXPECT_THAT(questions(2, "door-controller"),
                ElementsAre("name= serial=door-controller", "name=door-controller serial="));
    EXPECT_THAT(questions(3, "door-controller"), ElementsAre("name=door-controller serial="));

    login.loginServerId = "lost";
    const std::string failure = "WARN [pel]: Failed to NET_DVR_GetDVRIPByResolveSvr_EX, error code: 502, ";
    ExpectNoConnectionString({1, kUnreachable}, {failure + "address : lost"});
    // Mode 2 puts two questions for "lost" but logs one failure, and its line says "userID" where
    // that of mode 3 says "address".
    login.loginMode = 2;
    ExpectNoConnectionString({1, kUnreachable}, {failure + "userID : lost"});
}

TEST_F(Connection, TheCloudIsAskedTwiceAndThenTheFallbackIsUsed)
{
    login.loginMode = 7;
    login.address = "";
    login.port = 0;
    login.loginServerId = "door-controller";
    const std::string failure = "ERROR [NimbraOpenSDKComm]: Failed to CNimbraDDNS::GetDeviceInfo! "
                                "address : door-controller, Error Module:9, Error Code:502.";
    ExpectNoConnectionString(
        {0, 119}, {failure, "WARN [pel]: Failed to resolve ip, loginMode : 7, LoginServerID : door-controller"});

    // The fallback is used once the cloud has failed, and the cloud's failure is still logged
    // although the login now succeeds.
    login.fallbackAddress = device.address;
    login.fallbackPort = device.port;
    EXPECT_TRUE(Attempt());
    EXPECT_THAT(log.TakeProblems(), ElementsAre(failure));

    // Nothing listens on port 1, so a login that took the fallback here would fail. Success means
    // that the answer of the cloud goes first.
    login.fallbackPort = 1;
    device.cloud = Device::Cloud::Own;
    EXPECT_TRUE(Attempt());
    EXPECT_THAT(Sent({"GetDeviceInfo"}), ElementsAre("name= serial=door-controller", "name=door-controller serial="));
    EXPECT_THAT(
        log.Take(),
        Contains(
            "INFO [pel]: CNimbraDDNS::GetDeviceInfo success. IP : 192.0.2.17, Port : 7400, address : door-controller"));
}

TEST_F(Connection, AValueThatWouldChangeTheStringIsRefusedAndNotLogged)
{
    const struct {
        int mode;
        // Points into the fixture, so that one loop can spoil a value of login or the index code
        // and put it back afterwards.
        std::string* value;
        std::string field;
        std::string form; ///< The function that writes the refusal.
    } cases[] = {
        {0, &login.userName, "Username", "TcpForm"},      {0, &login.password, "Password", "TcpForm"},
        {0, &indexCode, "IndexCode", "TcpForm"},          {5, &indexCode, "IndexCode", "SerialPortForm"},
        {6, &indexCode, "IndexCode", "RegistrationForm"}, {6, &login.loginServerId, "Account", "RegistrationForm"}};
    for (const auto& [mode, value, field, form] : cases) {
        // The s suffix keeps what follows the NUL: "x\0y"s has three characters, while a plain
        // literal would turn into "x". The semicolon would start a Target key of its own.
        for (const std::string& hostile : {"x;Target=elsewhere"s, "x\0y"s}) {
            login.loginMode = mode;
            const std::string usual = std::exchange(*value, hostile);
            // The warning names the field and not its value. It comes from the function that
            // builds the form, and the gateway step adds the second line, so two locations come
            // back.
            EXPECT_THAT(ExpectNoConnectionString({0, 119}, {"WARN [pel]: Failed to make the connection string, " +
                                                            field + " holds a semicolon or a NUL"}),
                        ElementsAre(testing::MatchesRegex("ConnectionString.cpp:[0-9]+ " + form),
                                    testing::MatchesRegex("Login.cpp:[0-9]+ AddToGateway")));
            *value = usual;
        }
    }
}

TEST_F(Connection, AStringThatDoesNotFitIsRefusedAndNotCut)
{
    ASSERT_TRUE(Attempt());
    // Pads the index code until the whole string has exactly 255 characters: a string of 150 gets
    // 105 more. The string before must not be longer than 255, as the subtraction is unsigned.
    indexCode.append(255 - ConnectionStrings().at(0).size(), 'x');
    ASSERT_TRUE(Attempt());
    EXPECT_THAT(ConnectionStrings(), ElementsAre(SizeIs(255)));

    // One character more makes 256, which is refused as a whole. A cut string would have reached
    // the gateway with its last value damaged.
    indexCode += 'x';
    ExpectNoConnectionString({0, 119},
                             {"WARN [pel]: Failed to make the connection string, it is longer than 255 characters"});
}

TEST_F(Connection, ARefusedAddBringsTheLockOutPolicy)
{
    login.password = "wrong";
    EXPECT_FALSE(Attempt());
    EXPECT_EQ(PairOf(data), ErrorPair(kGatewayModule, kWrongPassword));
    EXPECT_EQ(Joined(data.supportlock, data.retrylogintime, data.locktime), "1|5|1800");
    EXPECT_THAT(
        log.Take(),
        ElementsAre(
            "ERROR [pel]: Failed to VXR_OperateDev(VXR_OPERATE_TYPE::OPT_ADD), error code: 503, address: 192.0.2.17"));

    login.port = 1;
    // The record still holds "1|5|1800" from the refused password. That it reads "0|0|0"
    // afterwards shows that a login clears the policy of the one before.
    EXPECT_FALSE(AttemptAgain());
    EXPECT_EQ(PairOf(data), ErrorPair(kGatewayModule, kUnreachable));
    EXPECT_EQ(Joined(data.supportlock, data.retrylogintime, data.locktime), "0|0|0");
}

TEST_F(Connection, OnlyADeviceThatRegistersItselfIsWaitedFor)
{
    const auto expectOffline = [&](std::size_t queries) {
        EXPECT_FALSE(Attempt());
        EXPECT_EQ(PairOf(data), ErrorPair(kGatewayModule, kOffline));
        EXPECT_THAT(Calls({"VXR_QueryDevRunStatus"}), SizeIs(queries));
        EXPECT_THAT(log.Take(), IsEmpty());
    };
    // One answer of "offline" is enough to fail a TCP login, which asks a single time. In mode 6
    // the same device gets in, because the login asks again; after 20 such answers it gives up
    // too.
    device.queriesUntilOnline = 1;
    expectOffline(1);

    login.loginMode = 6;
    login.loginServerId = device.account;
    EXPECT_TRUE(Attempt());
    device.queriesUntilOnline = 20;
    expectOffline(20);
}

TEST_F(Connection, FailsWithoutAUserIdOrTheDeviceInformation)
{
    site.Fail({"VXR_GetDevConfig"}, 66);
    EXPECT_FALSE(Attempt());
    EXPECT_EQ(PairOf(data), ErrorPair(kGatewayModule, 66));
    EXPECT_EQ(log.Take().back(), "ERROR [pel]: Failed to get device info. Device: guid. Error code: 5-66");

    // The injected error 1 does not show up: a missing user id is reported as {0, 113} and without
    // a log line, whereas the failed device information keeps its own code 66.
    site.Fail({"VXR_GetUserId"}, 1);
    EXPECT_FALSE(Attempt());
    EXPECT_EQ(PairOf(data), ErrorPair(0, 113));
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(Connection, TheFilterCanTurnADeviceAwayWhichStaysAdded)
{
    struct NoTurnstiles final : IRequestLoginDataFilterStrategy {
        // The return value becomes the error code of the login, so 5 turns the device away as {0,
        // 5} and 0 lets it pass.
        int FilterDeviceType(int deviceClass, int deviceType) override
        {
            return deviceClass == 351 && deviceType == 870 ? 5 : 0;
        }
    } filter;
    SetDeviceRequestLoginDataFilter(&filter);
    EXPECT_TRUE(Attempt());

    device = Models::Turnstile();
    device.Information()["floorNum"] = "1";
    EXPECT_FALSE(Attempt(device));
    EXPECT_EQ(PairOf(data), ErrorPair(0, 5));
    // floorNum is still 0 although the device reports 1. The filter is asked once the serial
    // number, type, class and gate directions are in place, and its refusal ends the login before
    // the floors are copied.
    EXPECT_EQ(Joined(data.serialNumber, data.deviceType, data.deviceClass, data.gateOpenDirectionNum, data.floorNum),
              "SN-1018|870|351|2|0");
    EXPECT_THAT(log.Take(),
                ElementsAre("WARN [pel]: DeviceType Filter, error code = 5, devtype = 870, address: 192.0.2.18"));
    EXPECT_EQ(site.With([](Network& network) { return network.SessionCount(); }), 1U);
}

} // namespace
