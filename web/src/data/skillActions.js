// The actions the character sheet offers on particular skills, one record per skill: which attack
// it makes, which tests it offers instead of its own, which uses replace every other action of
// it, what its exhaust box does and the damage it deals.

export const DAMAGE_ELEMENTS = Object.freeze(["Acid", "Cold", "Chaos", "Fire", "Lightning"]);
const BREATH_ELEMENTS = Object.freeze(["Acid", "Cold", "Fire", "Lightning"]);

const test = (label, attribute, cost) => ({ kind: "test", label, attribute, cost });
const use = (label, cost) => ({ kind: "use", label, cost });

/**
 * One record per skill whose sheet behaviour is more than its own test, by name: its attack
 * (`range` bare, melee or ranged, `cost`, `anyMelee` for one melee attack per attribute), the
 * `tests` offered in place of its own, the `fixed` actions listed before its tests, the `uses`
 * that replace every other action, `box` (what using it by its exhaust box does, said on the box
 * and on its menu's "Use") and `damage` (the tags the sheet shows as "DMG: "). Menu rows carry
 * `kind`, `label`, `cost` and by kind `attribute` or `tn`. What using it does is found by the
 * same name in the rules' table of uses.
 */
export const SKILL_RECORDS = deepFreeze({
  "Acid arrow": { damage: ["Acid"] },
  "Acid Functions": { damage: ["Acid", "Normal/Acid"] },
  "Animal follower": { tests: [test("Tame", "WIS", 0)] },
  Archery: { attack: { range: "ranged", cost: 1 } },
  "Area Functions": { damage: ["True"] },
  "Banish undead": { damage: ["True"] },
  Bargaining: { tests: [test("Trade", "CHA", 0), test("Value", "INT", 0)] },
  Berserk: { fixed: [use("Use (gain the Enraged Condition)", 0)] },
  Bewilder: { tests: [test("Attack", "CHA", 0)] },
  Bless: { box: "Blessed on your chosen targets" },
  Blindfight: { uses: [use("Truesight", 1)] },
  "Blood funnel": { damage: ["True (self)"] },
  "Blood gift": { tests: [test("Blood gift", "CHA", 0)] },
  "Blood link": { box: "bind an Evenfall servant to take your damage", damage: ["True (follower)"] },
  "Blood tap": { fixed: [use("Use", 0)], damage: ["True (self)"] },
  Bloodstone: { box: "make a Bloodstone" },
  Bloodthirsty: { fixed: [use("Use (Recover 1 HP)", 0)] },
  "Cold Functions": { damage: ["Cold", "Normal/Cold"] },
  Commune: { tests: [test("Prayer", "WIS", 0)] },
  Concentrate: { box: "recover Focus and recharge a Wizard skill" },
  Confidence: { uses: [use("Use", 0)] },
  Connections: { tests: [test("Connection", "CHA", 0), test("Impossible", "CHA", 2)] },
  Counterattack: { attack: { range: "melee", cost: 0 } },
  "Cure wounds": { damage: ["True (vs undead)"] },
  "Deadly barrage": { attack: { range: "ranged", cost: 0 } },
  "Divine Mechling": { fixed: [{ kind: "tn", label: "Healing test", tn: 3, cost: 0 }] },
  "Dragon wave": { damage: ["Silver", "Silver/Acid", "Silver/Cold", "Silver/Chaos", "Silver/Fire", "Silver/Lightning"] },
  "Dragon's breath": { tests: BREATH_ELEMENTS.map((element) => test(element, "INT", 0)), damage: ["Acid", "Cold", "Fire", "Lightning"] },
  "Drain life": { damage: ["True"] },
  Duelist: { uses: [use("Use 1 Focus", 1)] },
  "Elemental aura": { uses: DAMAGE_ELEMENTS.map((element) => use(element, 1)), damage: ["Acid", "Cold", "Chaos", "Fire", "Lightning"] },
  "Elemental bolt": { tests: BREATH_ELEMENTS.map((element) => test(element, "INT", 1)), damage: ["Acid", "Cold", "Fire", "Lightning"] },
  "Elemental volley": { damage: ["Acid", "Cold", "Fire", "Lightning"] },
  Elixir: { box: "brew a Wizard's Elixir" },
  Euphoria: { box: "brew a Euphoria draught" },
  "Field dressings": { fixed: [use("Use (heal 1d6 HP on yourself)", 0)] },
  "Fire Functions": { damage: ["Fire", "Normal/Fire"] },
  Fireball: { damage: ["Fire"] },
  Firebolt: { damage: ["Fire"] },
  "Fist of stillness": { tests: [test("Fist", "CHA", 0)] },
  Fury: { attack: { range: "melee", cost: 1 } },
  "Grave's touch": { damage: ["True (vs living)"] },
  "Grinding teeth": { box: "recover 1d6 + Fighter level HP" },
  Haste: { box: "Hasted on your targets" },
  "Herbal tea": { box: "brew a pot of herbal tea" },
  "Holy armor": { box: "Defense 4 until the end of the encounter" },
  "Holy weapon": { damage: ["Silver"] },
  Hope: { box: "recover 1 Focus" },
  "Ice prison": { damage: ["Cold"] },
  "Immunity surge": { box: "immune to Bleeding, Corroding, Poisoned and Sickened" },
  "Immunity to damage": { box: "immunity to one damage type" },
  Indomitable: { box: "end one Condition on yourself" },
  Invisibility: { box: "become Invisible" },
  "Invoke winds": { uses: [use("Levitating", 1), use("Flying", 2), use("Knock Prone", 1)] },
  "Iron body": { box: "Defense 5 until dismissed" },
  "Leathery skin": { box: "Defense at least 1 until dismissed" },
  "Life transfer": { box: "give your HP to a creature, or 1 CON to revive one" },
  Light: { tests: [test("Light", "INT", 0), test("Luminescent", "INT", 0)] },
  Lightning: { damage: ["Lightning"] },
  "Lightning Functions": { damage: ["Lightning", "Normal/Lightning"] },
  Lucky: { uses: [use("Reroll", 0)] },
  "Lumberjack Functions": { damage: ["Normal"] },
  Lunge: { attack: { range: "melee", cost: 1, anyMelee: true } },
  "Mad-genius Functions": { damage: ["True"] },
  "Magic armor": { damage: ["True (retaliation)"] },
  "Magic dart": { damage: ["True"] },
  "Magic sight": { uses: [use("Darkvision", 1), use("Magesight", 1), use("Truesight", 2)] },
  "Magic weapon": { uses: [use("Silver", 1), use("Silver/Acid", 2), use("Silver/Cold", 2), use("Silver/Fire", 2), use("Silver/Lightning", 2)], damage: ["Silver", "Silver/Acid", "Silver/Cold", "Silver/Fire", "Silver/Lightning"] },
  "Martial arts": { damage: ["Silver"] },
  Masochism: { box: "take 1d6 True damage, recover 1d6 Focus and become Pained", damage: ["True (self)"] },
  Meditation: { box: "recharge a Monk skill or recover 2 Focus" },
  "Mind over body": { box: "at 0 HP or less: recover 2 Focus and end Dying" },
  "Mine Functions": { damage: ["Fire"] },
  "Mortal coil": { box: "deal and heal 1d6 + 1", damage: ["True"] },
  Parry: { attack: { range: "melee", cost: 1, anyMelee: true } },
  "Phoenix punch": { tests: [test("Punch", "STR", 1)] },
  Poison: { box: "brew one dose per Rogue level" },
  "Poison cloud": { damage: ["Chaos"] },
  "Power Functions": { damage: ["Silver/Fire"] },
  "Pressure points": { uses: [use("Blocked", 1), use("Shocked", 1), use("Stunned", 1)] },
  "Razor hat": { damage: ["Normal"] },
  Recollection: { box: "recharge exhausted skills and recover 1 Focus" },
  "Resistance to damage": { uses: DAMAGE_ELEMENTS.map((element) => use(element, 1)) },
  Sacrifice: { fixed: [use("Use", 1)] },
  "Safe haven": { damage: ["True"] },
  "Second calling": { box: "ready a Summon Evenfall skill" },
  "Second chance": { attack: { range: "melee", cost: 0 } },
  Shadowbolt: { damage: ["Chaos"] },
  "Shadowfire blast": { damage: ["Chaos/Fire"] },
  Shadowsting: { damage: ["Chaos"] },
  "Shield mastery": { fixed: [{ kind: "defense", label: "Reroll Defense", cost: 1 }, use("Sacrifice equipped Shield", 0)] },
  "Silver claws": { box: "your servants' melee attacks deal Silver damage" },
  "Siphon blood": { damage: ["True"] },
  Smite: { damage: ["True"] },
  "Snake bite fist": { uses: [use("Blinded", 1), use("Poisoned", 1)] },
  Soothe: { tests: [test("Charm", "CHA", 0), test("Reason", "INT", 0), test("Empathy", "WIS", 0)] },
  Soulstone: { box: "make a Soulstone" },
  "Strike barrage": { attack: { range: "bare", cost: 0 } },
  "Summon Evenfall Hound": { box: "summon an Evenfall Hound" },
  "Summon Evenfall Imp": { box: "summon an Evenfall Imp" },
  "Summon Evenfall Nightmare": { box: "summon an Evenfall Nightmare" },
  "Summon Evenfall Succubus": { box: "summon an Evenfall Succubus" },
  "Summon Evenfall Voidlord": { box: "summon an Evenfall Voidlord" },
  "Sun and moon": { tests: [test("Secondary", "STR", 0), test("Secondary", "DEX", 0)] },
  Swarm: { box: "1d6 True damage to a creature", damage: ["True"] },
  Ventriloquism: { tests: [test("Project", "CHA", 1), test("Imitate", "CHA", 1), test("Both", "CHA", 1)] },
  Versatile: { box: "recharge another Rogue skill" },
  "Vibrating palm": { box: "set a vibration to release later", damage: ["True"] },
  "Water walk": { box: "walk on water until the end of the scene" },
  "Whirlwhind blade kicks": { attack: { range: "bare", cost: 0 } },
  "Wind slash": { damage: ["Silver"] },
  Wordsmith: { box: "recover 1d6 + Diplomatic level HP and 2 Focus" },
  "Wreath of the Evenfall": { box: "take 1 damage; melee attackers take 1 True damage", damage: ["True"] },
});

function deepFreeze(value) {
  if (value && typeof value === "object") Object.values(value).forEach(deepFreeze);
  return Object.freeze(value);
}

const pick = (field) => Object.freeze(Object.fromEntries(
  Object.entries(SKILL_RECORDS).filter(([, record]) => record[field] !== undefined).map(([name, record]) => [name, record[field]])));

/** Skill → the attack it rolls. */
export const SKILL_ATTACKS = pick("attack");
/** Skill → the tests it offers in place of its own test. */
export const SKILL_TEST_OPTIONS = pick("tests");
/** Skill → the uses that replace every other action of it. */
export const SKILL_USE_OPTIONS = pick("uses");
/** Named actions that come before a skill's tests. */
export const FIXED_USES = pick("fixed");
/** Skills used by their exhaust box: what using one does, so a tick never costs HP or Focus unannounced. */
export const BOX_USES = pick("box");
/** Skill → the damage tags the sheet shows. */
export const SKILL_DAMAGE = pick("damage");

/** Army of one's clone damages, its one fixed menu. */
export const ARMY_OF_ONE_OPTIONS = deepFreeze([
  { kind: "use", label: "Normal clones", cost: 0, cloneDamage: "Normal" },
  { kind: "use", label: "Silver clones", cost: 2, cloneDamage: "Silver" },
  { kind: "use", label: "Elemental clones", cost: 3, cloneDamage: "Elemental" },
  { kind: "use", label: "True clones", cost: 5, cloneDamage: "True" },
]);

// Their own test is rolled by other rules, never as a plain skill test.
export const NO_OWN_TEST_SKILLS = Object.freeze(["Duelist", "Martial arts", "Enthrall", "Voice weaver"]);

// Racial traits that copy a class skill and are used like it.
export const REALIGNED_RACIAL_GRANTS = Object.freeze({
  "Sense aura": "Eladrin",
  "Elemental bolt": "Genasi",
  "Cure wounds": "Holy-blooded",
});

/** The conditions "Indomitable" may end. */
export const INDOMITABLE_CONDITIONS = Object.freeze([
  "Blocked", "Charmed", "Confused", "Dominated", "Frightened", "Panicked", "Paralyzed", "Shocked",
]);

/** Skills a use leaves usable even while exhausted. */
export const USABLE_WHILE_EXHAUSTED = Object.freeze(["Sacrifice", "Fortune telling"]);

/** "Recharge Bewilder" and "Recharge Vanish": the skill that grants it and the one it readies. */
export const RECHARGE_OTHER = Object.freeze({
  Fencer: "Bewilder",
  "Subtle servants": "Vanish",
});

/** What unticking the box of an exhausted skill does beyond readying it. */
export const BOX_READIES = Object.freeze({
  Poison: "pour out the doses left",
  "Army of one": "clone damage back to Normal",
  "Silver claws": "your servants' claws lose the silver",
});

export const POISON_DOSE_ACTION = Object.freeze({ kind: "dose", label: "Use a Poison dose", cost: 0 });
