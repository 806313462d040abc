// The actions the character sheet offers on particular skills: which attack a skill makes, which
// tests it offers instead of its own, and which uses replace every other action of it.

export const DAMAGE_ELEMENTS = Object.freeze(["Acid", "Cold", "Chaos", "Fire", "Lightning"]);
const BREATH_ELEMENTS = Object.freeze(["Acid", "Cold", "Fire", "Lightning"]);

const freezeAll = (table) => Object.freeze(Object.fromEntries(Object.entries(table).map(([k, v]) => [k, Object.freeze(v.map(Object.freeze))])));

/** Skill → the attack kind it rolls and its Focus cost. */
export const SKILL_ATTACKS = Object.freeze({
  Archery: Object.freeze({ r: "ranged", c: 1 }),
  Fury: Object.freeze({ r: "melee", c: 1 }),
  Lunge: Object.freeze({ r: "melee", c: 1 }),
  Parry: Object.freeze({ r: "melee", c: 1 }),
  Counterattack: Object.freeze({ r: "melee", c: 0 }),
  "Strike barrage": Object.freeze({ r: "bare", c: 0 }),
  "Whirlwhind blade kicks": Object.freeze({ r: "bare", c: 0 }),
  "Deadly barrage": Object.freeze({ r: "ranged", c: 0 }),
  "Second chance": Object.freeze({ r: "melee", c: 0 }),
});

// Skills whose attack may also use any melee weapon, one per attribute.
export const ANY_MELEE_ATTACK_SKILLS = Object.freeze(["Lunge", "Parry"]);

const test = (l, a, c) => ({ k: "test", l, a, c });
const use = (l, c) => ({ k: "use", l, c });

/** Skill → the tests it offers in place of its own test. */
export const SKILL_TEST_OPTIONS = freezeAll({
  Commune: [test("Prayer", "WIS", 0)],
  Bargaining: [test("Trade", "CHA", 0), test("Value", "INT", 0)],
  Soothe: [test("Charm", "CHA", 0), test("Reason", "INT", 0), test("Empathy", "WIS", 0)],
  Connections: [test("Connection", "CHA", 0), test("Impossible", "CHA", 2)],
  Ventriloquism: [test("Project", "CHA", 1), test("Imitate", "CHA", 1), test("Both", "CHA", 1)],
  Light: [test("Light", "INT", 0), test("Luminescent", "INT", 0)],
  "Dragon's breath": BREATH_ELEMENTS.map((element) => test(element, "INT", 0)),
  "Elemental bolt": BREATH_ELEMENTS.map((element) => test(element, "INT", 1)),
  "Sun and moon": [test("Secondary", "STR", 0), test("Secondary", "DEX", 0)],
  Bewilder: [test("Attack", "CHA", 0)],
  "Blood gift": [test("Blood gift", "CHA", 0)],
  "Fist of stillness": [test("Fist", "CHA", 0)],
  "Animal follower": [test("Tame", "WIS", 0)],
  "Phoenix punch": [test("Punch", "STR", 1)],
});

/** Skill → the uses that replace every other action of it. */
export const SKILL_USE_OPTIONS = freezeAll({
  "Invoke winds": [use("Levitating", 1), use("Flying", 2), use("Knock Prone", 1)],
  "Magic sight": [use("Darkvision", 1), use("Magesight", 1), use("Truesight", 2)],
  "Magic weapon": [
    use("Silver", 1), use("Silver/Acid", 2), use("Silver/Cold", 2), use("Silver/Fire", 2), use("Silver/Lightning", 2),
  ],
  "Elemental aura": DAMAGE_ELEMENTS.map((element) => use(element, 1)),
  "Pressure points": [use("Blocked", 1), use("Shocked", 1), use("Stunned", 1)],
  "Snake bite fist": [use("Blinded", 1), use("Poisoned", 1)],
  "Resistance to damage": DAMAGE_ELEMENTS.map((element) => use(element, 1)),
  Lucky: [use("Reroll", 0)],
  Blindfight: [use("Truesight", 1)],
  Duelist: [use("Use 1 Focus", 1)],
  Confidence: [use("Use", 0)],
});

/** Skills with one fixed action of their own, checked before any list is built. */
export const ARMY_OF_ONE_OPTIONS = Object.freeze([
  Object.freeze({ k: "use", l: "Normal clones", c: 0, cloneDamage: "Normal" }),
  Object.freeze({ k: "use", l: "Silver clones", c: 2, cloneDamage: "Silver" }),
  Object.freeze({ k: "use", l: "Elemental clones", c: 3, cloneDamage: "Elemental" }),
  Object.freeze({ k: "use", l: "True clones", c: 5, cloneDamage: "True" }),
]);

/** Named uses that come before a skill's tests. */
export const FIXED_USES = freezeAll({
  "Shield mastery": [{ k: "defense", l: "Reroll Defense", c: 1 }, use("Sacrifice equipped Shield", 0)],
  "Divine Mechling": [{ k: "tn", l: "Healing test", tn: 3, c: 0 }],
  Bloodthirsty: [use("Use (Recover 1 HP)", 0)],
  Berserk: [use("Use (gain the Enraged Condition)", 0)],
  "Field dressings": [use("Use (heal 1d6 HP on yourself)", 0)],
  "Blood tap": [use("Use", 0)],
  Sacrifice: [use("Use", 1)],
});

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

/**
 * Skills used by their exhaust box: what using one does, said on the box and on the "Use" action
 * of its menu, so that a tick never costs HP or Focus unannounced.
 */
export const BOX_USES = Object.freeze({
  Bless: "Blessed on your chosen targets",
  "Herbal tea": "brew a pot of herbal tea",
  "Holy armor": "Defense 4 until the end of the encounter",
  Hope: "recover 1 Focus",
  "Immunity to damage": "immunity to one damage type",
  Recollection: "recharge exhausted skills and recover 1 Focus",
  Swarm: "1d6 True damage to a creature",
  "Water walk": "walk on water until the end of the scene",
  Wordsmith: "recover 1d6 + Diplomatic level HP and 2 Focus",
  "Grinding teeth": "recover 1d6 + Fighter level HP",
  Indomitable: "end one Condition on yourself",
  "Iron body": "Defense 5 until dismissed",
  "Life transfer": "give your HP to a creature, or 1 CON to revive one",
  Meditation: "recharge a Monk skill or recover 2 Focus",
  "Mind over body": "at 0 HP or less: recover 2 Focus and end Dying",
  "Vibrating palm": "set a vibration to release later",
  "Immunity surge": "immune to Bleeding, Corroding, Poisoned and Sickened",
  Poison: "brew one dose per Rogue level",
  Versatile: "recharge another Rogue skill",
  Concentrate: "recover Focus and recharge a Wizard skill",
  Elixir: "brew a Wizard's Elixir",
  Haste: "Hasted on your targets",
  Invisibility: "become Invisible",
  "Summon Evenfall Imp": "summon an Evenfall Imp",
  "Summon Evenfall Hound": "summon an Evenfall Hound",
  "Summon Evenfall Nightmare": "summon an Evenfall Nightmare",
  "Summon Evenfall Succubus": "summon an Evenfall Succubus",
  "Summon Evenfall Voidlord": "summon an Evenfall Voidlord",
  "Blood link": "bind an Evenfall servant to take your damage",
  Bloodstone: "make a Bloodstone",
  Soulstone: "make a Soulstone",
  "Leathery skin": "Defense at least 1 until dismissed",
  Masochism: "take 1d6 True damage, recover 1d6 Focus and become Pained",
  "Mortal coil": "deal and heal 1d6 + 1",
  "Wreath of the Evenfall": "take 1 damage; melee attackers take 1 True damage",
  Euphoria: "brew a Euphoria draught",
  "Second calling": "ready a Summon Evenfall skill",
  "Silver claws": "your servants' melee attacks deal Silver damage",
});

/** What unticking the box of an exhausted skill does beyond readying it. */
export const BOX_READIES = Object.freeze({
  Poison: "pour out the doses left",
  "Army of one": "clone damage back to Normal",
  "Silver claws": "your servants' claws lose the silver",
});

export const POISON_DOSE_ACTION = Object.freeze({ k: "dose", l: "Use a Poison dose", c: 0 });
