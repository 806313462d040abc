// The game's core arithmetic: maximum hit points, Defense, maximum Focus, the
// Unwavering rule at 0 HP and the one-die attribute test. Pure apart from the
// dice and the one question Unwavering asks.

import { VAELMOOR_CONDITIONS } from "../../data/conditions.js";
import { rollDie } from "./dice.js";
import { dieRollEntry, newRollId, testRollEntry } from "./rollEntry.js";
import { isGadgetItemActive } from "./gadgetState.js";
import {
  getEffectDefenseFloor,
  getEffectiveAttributes,
  getMaxHpEffectModifier,
  isInAnimalForm,
  isWildShapeActive,
  wildShapeFeatures,
} from "./itemEffects.js";
import { listOf, ownsSkill } from "./records.js";
import { confirmWith, tell } from "./ask.js";

/** Conditions that count as harmful for rules such as Dodge. */
export const NEGATIVE_CONDITIONS = Object.freeze(
  new Set([
    ...VAELMOOR_CONDITIONS.filter((c) => c.category === "Harmful").map((c) => c.name),
    "Dying",
    "Unconscious",
    "Dead",
  ]),
);

export const UNWAVERING_QUESTION = "Use Unwavering?";
export const UNWAVERING_NOTICE =
  "You don't become Dying until the end of your next activation. In the meantime you can be magically healed by a skill or an item. You still take damage and be Dead if you reach a negative HP value equal to your maximum HP score.";

function records(value) {
  return listOf(value).filter((r) => r && typeof r === "object");
}

function numberOr(value, fallback) {
  const n = Number(value);
  return value !== null && value !== "" && Number.isFinite(n) ? n : fallback;
}

function totalLevel(character) {
  return numberOr(character?.totalLevel, 0) || 1;
}

function signedText(value) {
  return value > 0 ? `+${value}` : String(value);
}

// ---------------------------------------------------------------------------
// Maximum hit points

// Skills that add an attribute to maximum HP, in the order the breakdown lists them.
const HP_SKILL_ATTRIBUTES = Object.freeze([
  ["Devotion", "WIS"],
  ["Impassive", "CHA"],
  ["Stamina", "STR"],
  ["Bodily perfection", "CON"],
  ["Trained", "DEX"],
  ["Cautious", "INT"],
]);
const HP_SKILL_ATTRIBUTE = new Map(HP_SKILL_ATTRIBUTES);

const RACE_HP_BONUS = Object.freeze({ Human: 1, "Half-orc": 2 });

function hpModification(character) {
  const value = character?.hpModification;
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

export function calculateMaxHp(character) {
  const E = getEffectiveAttributes(character).effective;
  let hp = 2 * E.CON + 2 * totalLevel(character);
  hp += RACE_HP_BONUS[character?.race] ?? 0;
  const skills = records(character?.skills);
  for (const skill of skills) {
    const attribute = HP_SKILL_ATTRIBUTE.get(skill.name);
    if (attribute) hp += E[attribute];
  }
  if (skills.some((s) => s.name === "Specialist")) hp += 2;
  hp += getMaxHpEffectModifier(character) + hpModification(character);
  return Math.max(1, hp);
}

export function getMaxHpBreakdown(character) {
  const E = getEffectiveAttributes(character).effective;
  const level = totalLevel(character);
  const names = new Set(records(character?.skills).map((s) => s.name));
  const lines = [`CON x 2 = +${2 * E.CON} HP`, `Total level x 2 = +${2 * level} HP`];
  if (character?.race === "Human") lines.push("Human = +1 HP");
  if (character?.race === "Half-orc") lines.push("Half-orc = +2 HP");
  for (const [skill, attribute] of HP_SKILL_ATTRIBUTES) {
    if (names.has(skill)) lines.push(`${skill} (skill) = +${E[attribute]} HP`);
  }
  if (names.has("Specialist")) lines.push("Specialist (skill) = +2 HP");
  const effectModifier = getMaxHpEffectModifier(character);
  if (effectModifier !== 0) lines.push(`Active item/effect bonuses = ${signedText(effectModifier)} HP`);
  const modification = hpModification(character);
  if (modification !== 0) lines.push(`HP modification = ${signedText(modification)} HP`);
  lines.push(`Total = ${storedMaxHp(character)} HP`);
  return lines.join("\n");
}

/**
 * The character's maximum HP: the stored number, or, while none is stored yet, the computed one.
 * The one reader every rule uses, so a stored maximum (which the update pipeline keeps) wins.
 */
export function storedMaxHp(character) {
  return Number.isFinite(character?.maxHp) ? character.maxHp : calculateMaxHp(character);
}

// ---------------------------------------------------------------------------
// Unwavering: the last stand at 0 HP

/** Changes HP by delta, offering Unwavering on the drop to 0 or below. */
export function adjustHpUnwavering(character, delta) {
  if (!Number.isInteger(delta)) {
    throw new TypeError(`A change of hit points must be a whole number (got ${delta}).`);
  }
  const maxHp = storedMaxHp(character);
  const oldHp = numberOr(character?.currentHp, 0);
  const newHp = Math.min(maxHp, oldHp + delta);

  let skills = listOf(character?.skills);
  const readyIndex = skills.findIndex((s) => s?.name === "Unwavering" && !s.exhausted);
  const starts = oldHp > 0 && newHp <= 0 && readyIndex >= 0 && confirmWith(UNWAVERING_QUESTION);
  const delayed = character?.unwaveringActive === true || starts;

  if (starts) {
    skills = skills.map((s, i) => (i === readyIndex ? { ...s, exhausted: true } : s));
    tell(UNWAVERING_NOTICE);
  }

  let conditions = listOf(character?.activeConditions);
  if (newHp <= -(maxHp || 1)) {
    if (!conditions.includes("Dead")) conditions = [...conditions, "Dead"];
  } else if (newHp <= 0 && !delayed) {
    if (!conditions.includes("Dying")) conditions = [...conditions, "Dying"];
  } else {
    conditions = conditions.filter((c) => c !== "Dying");
  }

  return {
    ...character,
    currentHp: newHp,
    skills,
    unwaveringActive: newHp > 0 ? false : delayed,
    activeConditions: conditions,
    unwaveringPrompted: true,
  };
}

/** Ends the Unwavering delay: at 0 HP or below the character is now Dying. */
export function finishUnwavering(character) {
  let conditions = listOf(character?.activeConditions).filter((c) => c !== "Dying");
  if (numberOr(character?.currentHp, 0) <= 0 && !conditions.includes("Dead")) conditions = [...conditions, "Dying"];
  return { ...character, activeConditions: conditions, unwaveringActive: false };
}

// ---------------------------------------------------------------------------
// Defense

const ARMOR_WORDS = ["armor", "armour", "mail", "plate", "shield"];
const ONE_HANDED = new Set(["one-handed-melee", "one-handed-melee-light", "one-handed-ranged"]);
const BARE_HAND_NAME = /bare\s*hand|unarmed|fist/i;

/** Armour for the Monk and Rogue rules: anything worn that protects like armour. */
export function passesArmorTest(item) {
  if (item.category === "Armor" || item.category === "Shield") return true;
  if (Number(item.defenseValue) > 0 && !item.consideredUnarmored) return true;
  // "considered unarmored" says the opposite of armour, though it spells the word.
  const text = `${item.name ?? ""} ${item.effect ?? ""}`.toLowerCase().replace(/unarmou?red/g, "");
  return ARMOR_WORDS.some((word) => text.includes(word));
}

export function isBareHandAttack(attack) {
  return (
    attack.weaponCategory === "bare-hands" ||
    (typeof attack.id === "string" && attack.id.includes("unarmed")) ||
    BARE_HAND_NAME.test(attack.name ?? "")
  );
}

function weaponCategoryOf(attack) {
  if (attack.weaponCategory) return attack.weaponCategory;
  if (attack.isMelee === false) return "one-handed-ranged";
  if (`${attack.name ?? ""} ${attack.special ?? ""}`.toLowerCase().includes("two-handed")) return "two-handed-melee";
  return "one-handed-melee";
}

function hasSkill(character, name) {
  return records(character?.skills).some((s) => s.name === name);
}

/** Held weapon attacks (shields and bare hands left out), each with its hand. */
function heldWeapons(character) {
  const attacks = records(character?.attacks);
  const held = [];
  for (const [hand, token] of [
    ["main", character?.mainHandAttackId],
    ["off", character?.offHandAttackId],
  ]) {
    if (typeof token !== "string" || !token || token.startsWith("shield:")) continue;
    const attack = attacks.find((a) => a.id === token);
    if (attack && !isBareHandAttack(attack)) held.push({ hand, attack });
  }
  return held;
}

// "Weapon and fist" keeps the style with a single one-handed weapon in the main hand.
function weaponAndFistExempts(character, held) {
  const ownsSkill = records(character?.skills).some(
    (s) => typeof s.name === "string" && s.name.toLowerCase() === "weapon and fist",
  );
  if (!ownsSkill || held.length !== 1 || held[0].hand !== "main") return false;
  const offToken = character?.offHandAttackId;
  if (typeof offToken === "string" && offToken.includes("shield")) return false;
  return ONE_HANDED.has(weaponCategoryOf(held[0].attack));
}

// Mindforged "Harmonious crafts": tinker gadgets (items flagged `isGadget`, attacks flagged
// `isGadgetAttack`) no longer break the Monk's unarmed style. Everything else worn or held still does.
export function hasHarmoniousCrafts(character) {
  return ownsSkill(character, "Harmonious crafts");
}

/** True when this worn item breaks the unarmed style. */
export function blocksMonkStyle(character, item) {
  return !(hasHarmoniousCrafts(character) && item?.isGadget === true);
}

/** True when this held attack breaks the unarmed style. */
export function blocksMonkAttackStyle(character, attack) {
  return !(hasHarmoniousCrafts(character) && attack?.isGadgetAttack === true);
}

function monkStyleBroken(character, activeItems) {
  if (activeItems.some((item) => blocksMonkStyle(character, item) && passesArmorTest(item))) return true;
  const held = heldWeapons(character);
  const blocking = held.some(({ attack }) => blocksMonkAttackStyle(character, attack));
  return blocking && !weaponAndFistExempts(character, held);
}

/** True while worn armour, a shield or a held weapon breaks the Monk's unarmed style. */
export function isMonkStyleBroken(character) {
  const activeItems = records(character?.equippedItems).filter((item) => isGadgetItemActive(character, item));
  return monkStyleBroken(character, activeItems);
}

function hasNegativeCondition(character) {
  return listOf(character?.activeConditions).some((name) => NEGATIVE_CONDITIONS.has(name));
}

/** The best single Defense source: { score, source }. */
export function calculateDefense(character) {
  if (isWildShapeActive(character)) {
    return { score: wildShapeFeatures(character).includes("defense") ? 3 : 0, source: "Wild shape" };
  }
  if (isInAnimalForm(character)) return { score: 0, source: "Animal form (use animal stat block)" };

  let best = { score: 0, source: "None (0)" };
  const consider = (score, source) => {
    if (score > best.score) best = { score, source };
  };

  const activeItems = records(character?.equippedItems).filter((item) => isGadgetItemActive(character, item));
  for (const item of activeItems) {
    if (item.category === "Shield" && character?.offHandAttackId !== `shield:${item.id}`) continue;
    const value = numberOr(item.defenseValue, 0);
    consider(Math.floor(value), item.name || "Equipped item");
  }

  const warlockDefenses = records(character?.warlockEffects).map((e) => numberOr(e.defense, 0));
  consider(Math.max(getEffectDefenseFloor(character), ...warlockDefenses, 0), "Magical item effect");

  const E = getEffectiveAttributes(character).effective;
  if (E.DEX > 0) {
    if (hasSkill(character, "Mongoose swiftness") && !monkStyleBroken(character, activeItems)) {
      consider(Math.ceil(E.DEX / 2), "Mongoose swiftness (Monk)");
    }
    if (
      hasSkill(character, "Dodge") &&
      !activeItems.some(passesArmorTest) &&
      !hasNegativeCondition(character)
    ) {
      consider(Math.floor(E.DEX / 2), "Dodge (Rogue)");
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Focus

export function calculateMaxFocus(character) {
  if (character?.specialization === "Necromancer") return 6;
  const undead = records(character?.followers).filter(
    (f) => typeof f.type === "string" && f.type.toLowerCase() === "undead",
  ).length;
  if (undead <= 1) return 6;
  return Math.max(1, 6 - (undead - 1));
}

// ---------------------------------------------------------------------------
// Dice tests

export { newRollId };

function passes(die, score) {
  return die !== 6 && die <= score;
}

const MODES = new Set(["normal", "advantage", "disadvantage"]);

/**
 * One d6 against the attribute score. Advantage rerolls a failed first die,
 * disadvantage rerolls a passed one; the second die always stands.
 */
export function performAttributeTest(attributeName, score, mode = "normal", label) {
  const testMode = mode ?? "normal";
  if (!MODES.has(testMode)) {
    throw new RangeError(`Unknown test mode "${mode}"; expected normal, advantage or disadvantage.`);
  }
  const target = numberOr(score, 0);
  const advantage = testMode === "advantage";
  const disadvantage = testMode === "disadvantage";

  const first = rollDie(6);
  const firstPasses = passes(first, target);
  const rerolled = (advantage && !firstPasses) || (disadvantage && firstPasses);
  const second = rerolled ? rollDie(6) : undefined;
  const die = rerolled ? second : first;

  const isCritical = die !== 6 && die === target && target > 1;
  const isSuccess = passes(die, target);
  let details;
  if (isCritical) details = `CRITICAL! Roll ${die} == ${target}. Magnificent success (+1 Focus!)`;
  else if (isSuccess) details = `SUCCESS! Roll ${die} <= ${target}.`;
  else details = `FAILURE! Roll ${die} > ${target}.`;

  if (advantage) {
    details += rerolled
      ? ` [Advantage: first roll ${first} failed → rerolled ${second}]`
      : " [Advantage: first roll kept, no reroll needed]";
  } else if (disadvantage) {
    details += rerolled
      ? ` [Disadvantage: first roll ${first} succeeded → forced reroll ${second}]`
      : " [Disadvantage: first roll failed, no reroll]";
  }

  const result = testRollEntry({
    label: label || `${attributeName} Test`,
    roll1: first,
    roll2: rerolled ? second : undefined,
    total: die,
    targetNumber: target,
    attributeTested: attributeName,
    isSuccess,
    isCritical,
    advantage,
    disadvantage,
    rerolled,
    details,
  });
  return { result, awardFocus: isCritical };
}

export function rollSimpleDie(sides = 6, label = "d6 Roll") {
  const die = rollDie(sides);
  return dieRollEntry({ dieType: "d6", label, roll1: die, details: `Result: ${die}` });
}

export function rollD66(label = "d66 Roll") {
  const tens = rollDie(6);
  const units = rollDie(6);
  const total = tens * 10 + units;
  return dieRollEntry({ dieType: "d66", label, roll1: tens, roll2: units, total, details: `d66: [${tens}][${units}] = ${total}` });
}
