// Skill name → what using it does. A skill's whole behaviour is its data record (its text, its
// menu row in data/skillActions.js) and the use functions named here:
//   menu      one of its menu's own actions: (character, skill, action, context)
//   box       what the general skill-use handler does for it: (character, skill, context)
//   sheetBox  what the sheet's exhaust box does before that handler: (character, skill, now, answers)
//   test      what its test does on the result: (state, skill, result, facts), see uses/testUses.js
// Each answers { character, rolls, messages, openDiceRoller, sound } or part of it, null when
// nothing happens (the player cancelled), undefined to leave it to the general rule. A use that
// needs the player first answers { question } (the choices it offers) and is called again with
// the replies so far in `answers` (`context.answers` for menu and box).
import {
  armyOfOneUse, battleSurgeryUse, berserkUse, blindfightUse, bloodTapUse, bloodthirstyUse, confidenceUse,
  fieldDressingsUse, fleshImplantUse, gadgetSacrificeUse, invokeWindsUse, lifeUnboundUse, magicSightUse,
  regrowthUse, resistanceToDamageUse, sacrificeUse, shadowblendUse, shadowstingUse, shieldMasteryUse, wildShapeUse,
} from "./uses/menuUses.js";
import {
  clericUse, concentrateUse, elixirUse, hasteUse, invisibilityUse, poisonUse, summonUse, versatileUse, warlockBoxUse,
  wordsmithUse,
} from "./uses/boxUses.js";
import {
  armyOfOneBoxUse, euphoriaUse, grindingTeethUse, indomitableUse, monkBoxUse, secondCallingUse, silverClawsUse,
} from "./uses/sheetBoxUses.js";
import {
  clericTest, doomsayerTest, dragonWaveTest, sadismTest, successTest, warlockTest, warTalesTest,
} from "./uses/testUses.js";

const SUMMONS = ["Imp", "Hound", "Nightmare", "Succubus", "Voidlord"].map((servant) => [`Summon Evenfall ${servant}`, { box: summonUse }]);
const WARLOCK_BOX = ["Blood link", "Bloodstone", "Soulstone", "Leathery skin", "Masochism", "Mortal coil", "Wreath of the Evenfall"]
  .map((name) => [name, { box: warlockBoxUse }]);
const CLERIC_BOX = ["Bless", "Herbal tea", "Holy armor", "Hope", "Immunity to damage", "Recollection", "Swarm", "Water walk"]
  .map((name) => [name, { box: clericUse }]);
const MONK_BOX = ["Iron body", "Life transfer", "Immunity surge", "Meditation", "Mind over body", "Vibrating palm"]
  .map((name) => [name, { sheetBox: monkBoxUse }]);

const TESTS = [
  ...["Cure wounds", "Grave's touch", "Remove ailment", "Healing wind"].map((name) => [name, { test: clericTest }]),
  ...["Blood gift", "Phoenix punch", "Magic armor"].map((name) => [name, { test: successTest }]),
  ...["Siphon blood", "Blood funnel", "Firebolt", "Shadowbolt"].map((name) => [name, { test: warlockTest }]),
  ["War tales", { test: warTalesTest }],
  ["Sadism", { test: sadismTest }],
  ["Dragon wave", { test: dragonWaveTest }],
  ["Doomsayer", { test: doomsayerTest }],
];

export const SKILL_USES = Object.freeze(Object.fromEntries([
  ...SUMMONS,
  ...WARLOCK_BOX,
  ...CLERIC_BOX,
  ...MONK_BOX,
  ...TESTS,
  ["Sacrifice", { menu: sacrificeUse, box: warlockBoxUse }],
  ["Regrowth", { menu: regrowthUse, box: clericUse }],
  ["Versatile", { box: versatileUse }],
  ["Wordsmith", { box: wordsmithUse }],
  ["Concentrate", { box: concentrateUse }],
  ["Poison", { box: poisonUse }],
  ["Elixir", { box: elixirUse }],
  ["Invisibility", { box: invisibilityUse }],
  ["Haste", { box: hasteUse }],
  ["Silver claws", { sheetBox: silverClawsUse }],
  ["Second calling", { sheetBox: secondCallingUse }],
  ["Euphoria", { sheetBox: euphoriaUse }],
  ["Grinding teeth", { sheetBox: grindingTeethUse }],
  ["Indomitable", { sheetBox: indomitableUse }],
  ["Army of one", { menu: armyOfOneUse, sheetBox: armyOfOneBoxUse }],
  ["Gadget sacrifice", { menu: gadgetSacrificeUse }],
  ["Battle surgery", { menu: battleSurgeryUse }],
  ["Flesh implant", { menu: fleshImplantUse }],
  ["Wild shape", { menu: wildShapeUse }],
  ["Life unbound", { menu: lifeUnboundUse }],
  ["Shadowblend", { menu: shadowblendUse }],
  ["Bloodthirsty", { menu: bloodthirstyUse }],
  ["Berserk", { menu: berserkUse }],
  ["Blindfight", { menu: blindfightUse }],
  ["Field dressings", { menu: fieldDressingsUse }],
  ["Shield mastery", { menu: shieldMasteryUse }],
  ["Blood tap", { menu: bloodTapUse }],
  ["Shadowsting", { menu: shadowstingUse }],
  ["Invoke winds", { menu: invokeWindsUse }],
  ["Magic sight", { menu: magicSightUse }],
  ["Resistance to damage", { menu: resistanceToDamageUse }],
  ["Confidence", { menu: confidenceUse }],
].map(([name, uses]) => [name, Object.freeze(uses)])));
