#include <Pellar/DeviceManagement/Config/Sets/M1Cards.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetM1Card = 4213;
constexpr int kSetM1Card = 4214;
constexpr int kGetM1CardAbility = 4217;

constexpr Words<2> kOffUnlessOne{{"false", "true"}, /*otherWordsReadAs=*/0, /*otherCodesWriteAs=*/0};

template <class Ability, class Visitor>
void VisitM1CardAbility(Ability& ability, Visitor&& key)
{
    key("enable", ability.enable);
    key("sectionID", ability.sectionID);
}

template <class Setting, class Visitor>
void VisitM1Card(Setting& setting, Visitor&& key)
{
    key("enable", setting.enable, kOffUnlessOne);
    key("sectionID", setting.sectionID, WrittenUnsigned{}, Optional);
}

} // namespace

void CM1CardAbilityParamsConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetM1CardAbility);
    VisitM1CardAbility(params, KeyDeclarer{getValues});
}

void CM1CardAbilityParamsConfig::GetParams(M1CardAbilityParameters& ability)
{
    VisitM1CardAbility(ability, KeyReader{getValues});
}

void CM1CardParamsConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetM1Card);
    VisitM1Card(params, KeyDeclarer{getValues});
}

void CM1CardParamsConfig::GetParams(M1CardParameters& setting)
{
    VisitM1Card(setting, KeyReader{getValues});
}

void CM1CardParamsConfig::SetParams(const M1CardParameters& setting)
{
    setRequestHead = KeyMapSetHead(Head::GbkStandalone, kSetM1Card);
    VisitM1Card(setting, KeyWriter{setValues});
}

} // namespace pel
