// Skill name → what using it does. A skill's whole behaviour is its data record (its text, its
// menu row in data/skillActions.js) and the use functions named here:
//   menu      one of its menu's own actions: (character, skill, action, context)
//   box       what the general skill-use handler does for it: (character, skill, context)
//   sheetBox  what the sheet's exhaust box does before that handler: (character, skill, now)
// Each answers { character, rolls, messages, openDiceRoller, sound } or part of it, null when
// nothing happens (the player was told why or cancelled), undefined to leave it to the general rule.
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

const SUMMONS = ["Imp", "Hound", "Nightmare", "Succubus", "Voidlord"].map((servant) => [`Summon Evenfall ${servant}`, { box: summonUse }]);
const WARLOCK_BOX = ["Blood link", "Bloodstone", "Soulstone", "Leathery skin", "Masochism", "Mortal coil", "Wreath of the Evenfall"]
  .map((name) => [name, { box: warlockBoxUse }]);
const CLERIC_BOX = ["Bless", "Herbal tea", "Holy armor", "Hope", "Immunity to damage", "Recollection", "Swarm", "Water walk"]
  .map((name) => [name, { box: clericUse }]);
const MONK_BOX = ["Iron body", "Life transfer", "Immunity surge", "Meditation", "Mind over body", "Vibrating palm"]
  .map((name) => [name, { sheetBox: monkBoxUse }]);

export const SKILL_USES = Object.freeze(Object.fromEntries([
  ...SUMMONS,
  ...WARLOCK_BOX,
  ...CLERIC_BOX,
  ...MONK_BOX,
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
