// Active effects: which carried items and running effects currently apply, and
// the numbers read off their texts. An item's written effect is its rule, so
// everything here works on plain texts.

import { isGadgetItemActive } from "./gadgetState.js";
import { ATTRIBUTE_CODES } from "../../data/attributes.js";
import { isRecord, ownsSkill } from "./records.js";

export { ATTRIBUTE_CODES };

// ---------------------------------------------------------------------------
// Character forms and implants. The wild shape and fleshgrafter rules own these
// records; only the little that the effect rules need is read here.

export function isWildShapeActive(character) {
  return Boolean(character?.wildShape?.isActive);
}

/** Feature keys of the active wild shape (for example "defense"). */
export function wildShapeFeatures(character) {
  const features = character?.wildShape?.features;
  if (Array.isArray(features)) return features.filter((f) => typeof f === "string");
  if (typeof features === "string") return [features];
  return [];
}

export function isInAnimalForm(character) {
  return character?.shapechangerForm === "animal";
}

/** The effect text of the fleshgrafter's implant, or "" without one. */
export function fleshImplantEffectText(character) {
  const implant = character?.fleshImplant;
  if (typeof implant === "string") return implant;
  if (!implant || typeof implant !== "object") return "";
  for (const key of ["effectText", "effect", "description"]) {
    if (typeof implant[key] === "string") return implant[key];
  }
  return "";
}

// ---------------------------------------------------------------------------
// Item records

// One entry or a list of them, as item records store effect texts.
function oneOrMany(value) {
  if (Array.isArray(value)) return value;
  return value === undefined || value === null ? [] : [value];
}

function records(list) {
  return oneOrMany(list).filter((r) => r && typeof r === "object");
}

function lower(value) {
  return typeof value === "string" ? value.toLowerCase() : "";
}

function treasureIdOf(record) {
  return record?.sourceTreasureId || record?.treasureData?.id || "";
}

function itemTypeOf(record) {
  return record?.treasureData?.itemType ?? record?.itemType ?? record?.category;
}

// ---------------------------------------------------------------------------
// Immunities the effect lists respect

// Plantfolk are immune to intoxication and poison. The player may still apply either condition
// by hand; such a choice is remembered as an override until the condition is removed.
export const PLANTFOLK_IMMUNE_CONDITIONS = Object.freeze(["Intoxicated", "Poisoned"]);

const PLANTFOLK_RACE = /^plant\s*folk$/i;

/** True for the Plantfolk race, however it is spelled ("Plant folk", "PLANTFOLK", …). */
export function isPlantfolk(character) {
  return PLANTFOLK_RACE.test(String(character?.race ?? "").trim());
}

/** True when this character is immune to the named condition. */
export function isPlantfolkImmuneCondition(character, conditionName) {
  return isPlantfolk(character) && PLANTFOLK_IMMUNE_CONDITIONS.includes(conditionName);
}

// ---------------------------------------------------------------------------
// Treasures that are used up

/** A treasure's effect and drawback texts as one line. */
export const treasureEffectText = (treasure) =>
  [...(Array.isArray(treasure.effects) ? treasure.effects : []), ...(Array.isArray(treasure.negativeEffects) ? treasure.negativeEffects : [])]
    .filter((text) => typeof text === "string")
    .join(" ");

// A wondrous item used up over a few uses ("1 use", "8 uses", "2d6 uses"), or gone once drunk or
// turned, is a consumable.
const USED_UP = /\b(?:\d+|\dd6)\s+uses?\b|\bdrinking it\b|\bthen vanishes\b/i;

/** Whether a wondrous treasure's own texts say it is used up. */
export function isUsedUpWondrous(treasure) {
  return isRecord(treasure) && lower(treasure.itemType) === "wondrous" && USED_UP.test(treasureEffectText(treasure));
}

// A wondrous treasure that is drunk or used up is a consumable too: it applies when used, not
// while it sits in the pack.
export function isConsumableItem(record) {
  if (lower(itemTypeOf(record)) === "consumable") return true;
  if (!record?.treasureData) return false;
  return record.category === "Consumable" || isUsedUpWondrous(record.treasureData);
}

function isShield(record) {
  return record?.category === "Shield";
}

/** The rule texts an inventory item (or an equipped entry's snapshot of one) carries. */
export function itemEffectTextsOf(item) {
  if (!item || typeof item !== "object") return [];
  if (item.treasureData && typeof item.treasureData === "object") {
    return [...oneOrMany(item.treasureData.effects), ...oneOrMany(item.treasureData.negativeEffects)].filter(
      (t) => typeof t === "string",
    );
  }
  const text = item.equipEffect;
  if (typeof text !== "string") return [];
  // Shop items repeat their notes as equipEffect; those notes are descriptions, not rules.
  if (item.isCustom === true || item.isGadget === true || text !== item.notes) return [text];
  return [];
}

/** A shield only counts while the off hand holds it. */
function isShieldWielded(character, record) {
  const token = character?.offHandAttackId;
  if (typeof token !== "string" || !token.startsWith("shield:")) return false;
  const entryId = token.slice("shield:".length);
  const entry = records(character.equippedItems).find((e) => e.id === entryId);
  if (!entry) return false;
  if (entry.id === record.id) return true;
  if (record.id && entry.inventoryItemId === record.id) return true;
  const treasureId = treasureIdOf(record);
  return Boolean(treasureId) && treasureIdOf(entry) === treasureId;
}

const INACTIVE_TREASURE_TYPES = new Set(["wielded", "worn", "consumable", "valuable", "ritual"]);

function isInventoryItemActive(character, item, equipped) {
  if (isConsumableItem(item)) return false;
  // An animal wears nothing: shields, worn gadgets and equipped items give no effects.
  const animal = isInAnimalForm(character);
  if (isShield(item) && (animal || !isShieldWielded(character, item))) return false;
  if (item.isGadget) return !animal && isGadgetItemActive(character, item);
  const treasureId = treasureIdOf(item);
  const worn =
    (treasureId && equipped.some((e) => treasureIdOf(e) === treasureId)) ||
    (item.id && equipped.some((e) => !e.inventorySnapshot && e.inventoryItemId === item.id));
  if (worn) return !animal;
  if (item.treasureData) {
    const type = lower(item.treasureData.itemType);
    if (INACTIVE_TREASURE_TYPES.has(type)) return false;
    if (type === "wondrous") return true;
  }
  return !item.category || item.category === "Gear";
}

/** Whether an equipped entry's own texts apply (forms aside). */
export function isEquippedEntryActive(character, entry) {
  if (isConsumableItem(entry)) return false;
  if (isShield(entry) && !isShieldWielded(character, entry)) return false;
  return isGadgetItemActive(character, entry);
}

function equippedEntryTexts(character, entry, display) {
  if (!isEquippedEntryActive(character, entry)) return [];
  if (entry.inventorySnapshot) return itemEffectTextsOf(entry.inventorySnapshot);
  if (entry.inventoryItemId) return [];
  // A treasure worn without its inventory item is shown so the player can see it,
  // but its rules come from the inventory item that shares its treasure id.
  if (treasureIdOf(entry) && !display) return [];
  return typeof entry.effect === "string" ? [entry.effect] : [];
}

/** The label of a buff, debuff or temporary-effect entry: a text, or a record's first label field. */
export function activeEffectEntryLabel(entry) {
  if (typeof entry === "string") return entry;
  if (!entry || typeof entry !== "object") return "";
  for (const key of ["effect", "description", "text", "name"]) {
    if (entry[key] !== undefined && entry[key] !== null && entry[key] !== "") return String(entry[key]);
  }
  return "";
}

function itemTexts(character, display) {
  if (isWildShapeActive(character)) return [];
  const equipped = records(character.equippedItems);
  const texts = [];
  for (const item of records(character.inventory)) {
    if (isInventoryItemActive(character, item, equipped)) texts.push(...itemEffectTextsOf(item));
  }
  if (!isInAnimalForm(character)) {
    for (const entry of equipped) texts.push(...equippedEntryTexts(character, entry, display));
  }
  return texts;
}

function runningEffectTexts(character) {
  return [...oneOrMany(character.buffs), ...oneOrMany(character.debuffs), ...oneOrMany(character.temporaryEffects)].map(
    activeEffectEntryLabel,
  );
}

// ---------------------------------------------------------------------------
// Skill rewrites of armour spell penalties

// The penalty lines armour carries in its effect text. Gear that imposes them
// should use exactly these, so the specialization abilities below can narrow them.
export const LIGHT_ARMOR_SPELL_PENALTY = "Light armor: disadvantage on tests to use spell skills";
export const HEAVY_ARMOR_SPELL_PENALTY = "Heavy armor: disadvantage on DEX tests and on tests to use spell skills";

const LIGHT_PENALTY = /\b(light armou?r): disadvantage on tests to use spell skills\b/gi;
const HEAVY_PENALTY = /\b(heavy armou?r): disadvantage on DEX tests and on tests to use spell skills\b/gi;

function wearsArmorOfDefense3(character) {
  return records(character.equippedItems).some((e) => e.category === "Armor" && Number(e.defenseValue) === 3);
}

// Lightbound casting, Heavybound casting and Bastion lift the spell part of the
// penalty; what else the armour imposes stays.
export const ARMOR_SPELL_PENALTY_REWRITES = Object.freeze([
  Object.freeze({
    applies: (character) => ownsSkill(character, "Lightbound casting"),
    pattern: LIGHT_PENALTY,
    replacement: "$1: no disadvantage on tests to use spell skills (Lightbound casting)",
  }),
  Object.freeze({
    applies: (character) => ownsSkill(character, "Heavybound casting"),
    pattern: HEAVY_PENALTY,
    replacement: "$1: disadvantage on DEX tests; spell skills are not hindered (Heavybound casting)",
  }),
  Object.freeze({
    applies: (character) => ownsSkill(character, "Bastion") && wearsArmorOfDefense3(character),
    pattern: HEAVY_PENALTY,
    replacement: "$1: disadvantage on DEX tests; spell skills are not hindered (Bastion)",
  }),
]);

function applyRewrites(character, text) {
  let result = text;
  for (const rewrite of ARMOR_SPELL_PENALTY_REWRITES) {
    if (rewrite.applies(character)) result = result.replace(rewrite.pattern, rewrite.replacement);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Filtering

/**
 * Trims, drops empties and duplicates, applies the skill rewrites and, unless
 * told otherwise, drops dismissed texts and conditions a Plantfolk is immune to.
 */
export function filterEffectTexts(character, texts, { keepDismissed = false } = {}) {
  const dismissed = new Set(oneOrMany(character?.dismissedActiveEffectTexts));
  const overrides = oneOrMany(character?.plantfolkConditionOverrides);
  const seen = new Set();
  const result = [];
  for (const raw of texts) {
    if (raw === undefined || raw === null) continue;
    const text = applyRewrites(character, String(raw).trim());
    if (!text || seen.has(text)) continue;
    seen.add(text);
    if (!keepDismissed && dismissed.has(text)) continue;
    if (isPlantfolkImmuneCondition(character, text) && !overrides.includes(text)) continue;
    result.push(text);
  }
  return result;
}

/** The texts of the beast form a wild shape has taken; empty in the character's own shape. */
export function wildShapeEffectTexts(character) {
  if (!isWildShapeActive(character)) return [];
  return oneOrMany(character.wildShape.effectTexts).filter((text) => typeof text === "string");
}

function collectTexts(character, display) {
  return [...itemTexts(character, display), ...runningEffectTexts(character), ...wildShapeEffectTexts(character), fleshImplantEffectText(character)];
}

/** The texts whose rules apply right now. */
export function getActiveEffectTexts(character) {
  if (!character || typeof character !== "object") return [];
  return filterEffectTexts(character, collectTexts(character, false));
}

/** The texts the player sees in the active-effects lists. */
export function getDisplayActiveEffectTexts(character) {
  if (!character || typeof character !== "object") return [];
  return filterEffectTexts(character, collectTexts(character, true));
}

/**
 * Display texts of the given equipped entries alone, with only their linked
 * inventory items and no running effects; dismissed texts are kept so callers
 * can tell which to bring back.
 */
export function effectTextsOfEquippedEntries(character, entries) {
  if (!character || typeof character !== "object") return [];
  const chosen = records(entries);
  const ids = new Set(chosen.map((e) => e.inventoryItemId).filter(Boolean));
  const treasureIds = new Set(chosen.map(treasureIdOf).filter(Boolean));
  const linked = records(character.inventory).filter(
    (item) => (item.id && ids.has(item.id)) || (treasureIdOf(item) && treasureIds.has(treasureIdOf(item))),
  );
  const view = {
    ...character,
    inventory: linked,
    equippedItems: chosen,
    buffs: [],
    debuffs: [],
    temporaryEffects: [],
    fleshImplant: undefined,
  };
  return filterEffectTexts(view, itemTexts(view, true), { keepDismissed: true });
}

// ---------------------------------------------------------------------------
// Numbers read off the texts

const SIGN = "([+\\-\u2212])";
const ATTRIBUTE = "(STR|DEX|CON|INT|WIS|CHA)";
// Both forms in one pattern: the matches never overlap, so the number of
// "+1 STR +2 DEX" is not borrowed by a second reading "STR +2".
const ATTRIBUTE_AMOUNT = new RegExp(
  `${SIGN}\\s*(\\d+)\\s*${ATTRIBUTE}\\b|\\b${ATTRIBUTE}\\s*${SIGN}\\s*(\\d+)`,
  "gi",
);
const MAX_HP = new RegExp(`${SIGN}\\s*(\\d+)\\s*(?:HP\\s+max|max\\s+HP|maximum\\s+HP)\\b`, "gi");
const BRACKETED_DEFENSE = /\[\s*Defense\s*(\d+)\s*\]/gi;
const PLAIN_DEFENSE = /\bDefense\s*(\d+)/gi;
const SIGNED_BEFORE = /[+\-\u2212]\s*\d*\s*$/;

function signed(sign, digits) {
  const amount = Number(digits);
  return sign === "+" ? amount : -amount;
}

function emptyAttributeMap(make) {
  return Object.fromEntries(ATTRIBUTE_CODES.map((code) => [code, make()]));
}

/** Per attribute: the summed modifier and the texts it came from. */
export function getAttributeModifiers(character) {
  const modifiers = emptyAttributeMap(() => 0);
  const sources = emptyAttributeMap(() => []);
  const add = (attribute, amount, source) => {
    if (amount === 0) return;
    const code = attribute.toUpperCase();
    modifiers[code] += amount;
    sources[code].push({ amount, source });
  };
  for (const text of getActiveEffectTexts(character)) {
    for (const m of text.matchAll(ATTRIBUTE_AMOUNT)) {
      if (m[1] !== undefined) add(m[3], signed(m[1], m[2]), text);
      else add(m[4], signed(m[5], m[6]), text);
    }
  }
  return { modifiers, sources };
}

function baseScore(character, code) {
  const value = Number(character?.attributes?.[code]);
  return Number.isFinite(value) && value !== 0 ? value : 1;
}

/** Base scores, effect modifiers and the effective scores (1..5) they give. */
export function getEffectiveAttributes(character) {
  const { modifiers, sources } = getAttributeModifiers(character);
  const base = emptyAttributeMap(() => 0);
  const effective = emptyAttributeMap(() => 0);
  for (const code of ATTRIBUTE_CODES) {
    base[code] = baseScore(character, code);
    effective[code] = Math.min(5, Math.max(1, base[code] + modifiers[code]));
  }
  return { base, effective, modifiers, sources };
}

/** "4 (3)" when an effect changes the score, else just "3". */
export function formatEffectiveAttribute(character, attribute) {
  const code = String(attribute ?? "").toUpperCase();
  if (!ATTRIBUTE_CODES.includes(code)) {
    throw new RangeError(`Unknown attribute "${attribute}"; expected one of ${ATTRIBUTE_CODES.join(", ")}.`);
  }
  const { base, effective } = getEffectiveAttributes(character);
  return effective[code] === base[code] ? String(effective[code]) : `${effective[code]} (${base[code]})`;
}

/** Sum of the signed maximum-HP changes in the active texts. */
export function getMaxHpEffectModifier(character) {
  let total = 0;
  for (const text of getActiveEffectTexts(character)) {
    for (const m of text.matchAll(MAX_HP)) total += signed(m[1], m[2]);
  }
  return total;
}

/**
 * The Defense an effect sets outright: "[Defense 3]" or "Defense 2". A signed
 * number before the word ("+1 Defense") is a bonus, not a floor.
 */
export function getEffectDefenseFloor(character) {
  let floor = 0;
  for (const text of getActiveEffectTexts(character)) {
    for (const m of text.matchAll(BRACKETED_DEFENSE)) floor = Math.max(floor, Number(m[1]));
    for (const m of text.matchAll(PLAIN_DEFENSE)) {
      if (!SIGNED_BEFORE.test(text.slice(0, m.index))) floor = Math.max(floor, Number(m[1]));
    }
  }
  return floor;
}
