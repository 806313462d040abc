// Item classification: which category an item belongs to, the Defense it gives and the attack it
// provides, read from its name, notes, the standard equipment table and its treasure origin.
import {
  MAGICAL_DAMAGE,
  NORMAL_DAMAGE,
  findStandardItem,
} from "../../data/equipment.js";
import { isRecord } from "../core/records.js";
import { isUsedUpWondrous, treasureEffectText } from "../core/itemEffects.js";
import { wondrousObject } from "./wondrous.js";

// First match wins; the text is the attack's name and special text in lower case.
const WEAPON_CATEGORY_RULES = [
  ["bare-hands", ["bare hand", "unarmed", "fist"]],
  ["two-handed-ranged", ["two-handed ranged", "bow", "crossbow", "sling"]],
  ["one-handed-ranged", ["one-handed ranged", "thrown", "javelin", "dart"]],
  ["two-handed-melee", ["two-handed melee", "greatsword", "warhammer", "halberd", "spear"]],
  ["one-handed-melee-light", ["light weapon", "dagger", "rapier", "shortsword"]],
  ["shield", ["shield"]],
];

const ARMOR_WORDS = ["armor", "armour", "mail", "plate", "leather"];
const WEAPON_WORDS = ["weapon", "sword", "axe", "mace", "bow", "dagger", "rapier", "spear", "staff"];

const lower = (value) => (typeof value === "string" ? value.toLowerCase() : "");
const includesAny = (text, words) => words.some((word) => text.includes(word));

export function inferWeaponCategory(name, special) {
  const text = `${lower(name)} ${lower(special)}`;
  for (const [category, words] of WEAPON_CATEGORY_RULES) {
    if (includesAny(text, words)) return category;
  }
  return "one-handed-melee";
}

export function inferEquipmentCategory(name, effectOrNotes, hasAttack = false) {
  const text = `${lower(name)} ${lower(effectOrNotes)}`;
  if (text.includes("shield")) return "Shield";
  if (includesAny(text, ARMOR_WORDS)) return "Armor";
  if (hasAttack || includesAny(text, WEAPON_WORDS)) return "Weapon";
  return "Gear";
}

// Mundane objects of generated treasure, by base type.
const TREASURE_WEAPONS = {
  "throwing knife": "one-handed-ranged",
  javelin: "one-handed-ranged",
  "throwing axe": "one-handed-ranged",
  crossbow: "two-handed-ranged",
  sling: "two-handed-ranged",
  bow: "two-handed-ranged",
  dagger: "one-handed-melee-light",
  shortsword: "one-handed-melee-light",
  sickle: "one-handed-melee-light",
  rapier: "one-handed-melee-light",
  longsword: "one-handed-melee",
  axe: "one-handed-melee",
  scimitar: "one-handed-melee",
  mace: "one-handed-melee",
  "morning star": "one-handed-melee",
  scourge: "one-handed-melee",
  flail: "one-handed-melee",
  warhammer: "one-handed-melee",
  spear: "one-handed-melee",
  broadsword: "one-handed-melee",
  "bastard sword": "one-handed-melee",
  lance: "one-handed-melee",
  trident: "one-handed-melee",
  quarterstaff: "one-handed-melee",
  greataxe: "two-handed-melee",
  greatsword: "two-handed-melee",
  maul: "two-handed-melee",
  "pike/halberd": "two-handed-melee",
  glaive: "two-handed-melee",
  scythe: "two-handed-melee",
};

// Wielded in one hand or both.
const VERSATILE_WEAPONS = new Set(["spear", "broadsword", "bastard sword", "lance", "trident", "quarterstaff"]);

const TREASURE_ARMOR = {
  "padded armor": 2,
  "leather armor": 2,
  "hide armor": 2,
  "chain shirt": 2,
  "scale mail": 2,
  breastplate: 2,
  "ring mail armor": 3,
  "splint armor": 3,
  "full plate armor": 3,
};

const TREASURE_SHIELDS = { "round shield": 1, "square shield": 1, "kite shield": 1 };

const RANGED = new Set(["two-handed-ranged", "one-handed-ranged"]);

const SPECIAL_BY_WEAPON_CATEGORY = {
  "two-handed-ranged": "Ranged weapon, wielded with both hands",
  "one-handed-ranged": "Thrown or one-handed ranged weapon",
  "two-handed-melee": "Two-handed melee weapon",
  "one-handed-melee-light": "Finesse / Light weapon",
  "one-handed-melee": "Standard melee weapon",
};

function highestDefenseIn(text) {
  let highest;
  for (const match of text.matchAll(/Defense\s*(?:\[Defense\s*)?(\d)/gi)) {
    const value = Number(match[1]);
    if (highest === undefined || value > highest) highest = value;
  }
  return highest;
}

// Whether a wondrous treasure is used up decides whether its effects apply, so it lives with them.
export { isUsedUpWondrous };

function treasureCategory(treasure, name) {
  const type = lower(treasure.itemType);
  const base = lower(treasure.baseType);
  if (base in TREASURE_SHIELDS) return "Shield";
  if (base in TREASURE_ARMOR) return "Armor";
  if (base in TREASURE_WEAPONS) return "Weapon";
  if (type === "consumable") return "Consumable";
  if (type === "wondrous") {
    const effects = treasureEffectText(treasure);
    // The object a wondrous line names decides what it is: a ring that calls a weapon to the hand
    // is still a ring.
    const object = wondrousObject(treasure);
    const category = object ? inferEquipmentCategory(object, "") : inferEquipmentCategory(name, effects);
    return category === "Gear" && isUsedUpWondrous(treasure) ? "Consumable" : category;
  }
  return "Gear";
}

// The weapon a wondrous text describes: "ranged weapon" is aimed, anything else is a melee weapon
// of the kind its words name; "1H or 2H" is wielded in one hand or both.
function wondrousWeapon(name, effects) {
  const text = lower(effects);
  const weaponCategory = /ranged weapon/.test(text) ? "two-handed-ranged" : inferWeaponCategory(name, effects);
  return { weaponCategory, versatile: /\b1h or 2h\b/.test(text) };
}

function buildAttackData(weaponCategory, versatile, magical, baseType) {
  const attackData = {
    attribute: weaponCategory === "one-handed-melee-light" || RANGED.has(weaponCategory) ? "DEX" : "STR",
    damageType: magical ? MAGICAL_DAMAGE : NORMAL_DAMAGE,
    special: SPECIAL_BY_WEAPON_CATEGORY[weaponCategory] || SPECIAL_BY_WEAPON_CATEGORY["one-handed-melee"],
    isMelee: !RANGED.has(weaponCategory),
    weaponCategory,
  };
  if (versatile) attackData.versatileTwoHanded = true;
  if (baseType) attackData.sourceBaseType = baseType;
  return attackData;
}

// Classification of an inventory item or a treasure: { category, defenseValue?, attackData? }.
// What the item already states wins; the rest comes from the standard table, the treasure's base
// type or the words of its name and notes. Magical items deal Silver damage.
export function inferItemClassification(item, { magical = false } = {}) {
  const source = isRecord(item) ? item : {};
  const name = typeof source.name === "string" ? source.name : "";
  const notes = typeof source.notes === "string" ? source.notes : "";
  const treasure = isRecord(source.treasureData) ? source.treasureData : null;
  const standard = treasure ? undefined : findStandardItem(name);
  const baseType = treasure && typeof treasure.baseType === "string" ? treasure.baseType : "";
  const base = lower(baseType);

  const category =
    (typeof source.category === "string" && source.category) ||
    standard?.category ||
    (treasure ? treasureCategory(treasure, name) : inferEquipmentCategory(name, notes, isRecord(source.attackData)));
  const result = { category };
  if (category === "Gadget" || source.isGadget) return result;

  // What the item states wins; otherwise the higher of its kind's Defense and a Defense its texts
  // name ("+1 Defense [Defense 2]" on a kite shield gives 2).
  const statedDefense = Number.isFinite(source.defenseValue) ? source.defenseValue : undefined;
  const kindDefense = standard?.defenseValue ?? TREASURE_ARMOR[base] ?? TREASURE_SHIELDS[base];
  const ownText = `${notes} ${typeof source.equipEffect === "string" ? source.equipEffect : ""}`;
  const textDefense = treasure
    ? highestDefenseIn(`${treasureEffectText(treasure)} ${category === "Armor" || category === "Shield" ? ownText : ""}`)
    : category === "Armor" || category === "Shield"
      ? highestDefenseIn(ownText)
      : undefined;
  const defenseValue =
    statedDefense ?? (kindDefense === undefined && textDefense === undefined ? undefined : Math.max(kindDefense ?? 0, textDefense ?? 0));
  if (defenseValue !== undefined) result.defenseValue = defenseValue;

  if (isRecord(source.attackData)) {
    result.attackData = source.attackData;
  } else if (standard?.attackData) {
    result.attackData = { ...standard.attackData };
  } else if (category === "Weapon" && treasure && lower(treasure.itemType) === "wondrous") {
    const { weaponCategory, versatile } = wondrousWeapon(name, treasureEffectText(treasure));
    result.attackData = buildAttackData(weaponCategory, versatile, magical, baseType);
  } else if (category === "Weapon") {
    const weaponCategory = TREASURE_WEAPONS[base] ?? inferWeaponCategory(`${name} ${baseType}`, notes);
    result.attackData = buildAttackData(weaponCategory, VERSATILE_WEAPONS.has(base), magical, baseType);
  }
  return result;
}

// The item with its classification filled in where it said nothing; the very same object when
// there was nothing to add.
export function classifyItem(item, options) {
  if (!isRecord(item)) return item;
  const { category, defenseValue, attackData } = inferItemClassification(item, options);
  const additions = {};
  if (item.category !== category) additions.category = category;
  if (defenseValue !== undefined && item.defenseValue !== defenseValue) additions.defenseValue = defenseValue;
  if (attackData !== undefined && item.attackData !== attackData) additions.attackData = attackData;
  return Object.keys(additions).length ? { ...item, ...additions } : item;
}

export function isMagicalItem(item) {
  return isRecord(item) && (Boolean(item.treasureData) || Boolean(item.sourceTreasureId));
}
