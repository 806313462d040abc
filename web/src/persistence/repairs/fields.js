// The plain members of a character record: numbers within their ranges, names as text, condition
// lists holding names. A value with one sensible meaning is repaired (a number clamped into its
// range, a number given as text read as that number, a numeric name written as text, a stray
// entry of a condition list dropped); a value without one is reported, so an import can refuse
// the record with one sentence instead of storing what later changes would mangle.
import { calculateMaxHp, storedMaxHp } from "../../rules/core/rulesEngine.js";
import { ATTRIBUTE_CODES } from "../../data/attributes.js";
import { isRecord } from "../../rules/core/records.js";

const CLASS_NAMES = Object.freeze(["Cleric", "Diplomatic", "Fighter", "Monk", "Rogue", "Tinker", "Warlock", "Wizard"]);

// Whole numbers and their ranges; null: no bound on that side.
const NUMBER_RANGES = Object.freeze([
  ["totalLevel", 1, 10],
  ["maxFocus", 0, 6],
  ["socialLevel", 0, 15],
  ["coins", 0, null],
  ["hpModification", null, null],
  ["defense", 0, null],
  ["magicArmorDefense", 0, null],
  ["holyArmorDefense", 0, null],
  ["ironBodyDefense", 0, null],
  ["forceFieldDefense", 0, null],
]);

const ATTRIBUTE_RANGE = [1, 5];
const CLASS_LEVEL_RANGE = [0, 10];
const TEXT_MEMBERS = Object.freeze(["name", "playerName"]);
const CONDITION_LISTS = Object.freeze(["activeConditions", "consumableConditions"]);
const LIST_MEMBERS = Object.freeze([
  ...CONDITION_LISTS, "skills", "inventory", "equippedItems", "attacks", "followers", "gadgets",
]);

const DEFAULT_MAX_FOCUS = 6;

// Absent and null both mean "the empty value": readers fall back, nothing to repair.
const isAbsent = (value) => value === undefined || value === null;

/** The number a value stands for: a finite number, or text that is nothing but one; else null. */
function numberFrom(value) {
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (typeof value === "string" && /^\s*[-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?\s*$/i.test(value)) {
    const n = Number(value);
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

function clamp(n, min, max) {
  let value = Math.round(n);
  if (min !== null) value = Math.max(min, value);
  if (max !== null) value = Math.min(max, value);
  return value;
}

const isConditionName = (entry) => typeof entry === "string" && entry.trim() !== "";

// ---------------------------------------------------------------------------------------------
// Repairs

function repairScores(scores, codes, [min, max]) {
  if (!isRecord(scores)) return scores;
  let next = scores;
  for (const code of codes) {
    if (isAbsent(scores[code])) continue;
    const n = numberFrom(scores[code]);
    if (n === null) continue;
    const value = clamp(n, min, max);
    if (value !== scores[code]) {
      if (next === scores) next = { ...scores };
      next[code] = value;
    }
  }
  return next;
}

// A stored maximum written as text or with a fraction still counts; one below 1 does not.
function hpBound(record) {
  const stored = numberFrom(record.maxHp);
  return storedMaxHp({ ...record, maxHp: stored !== null && stored >= 1 ? Math.round(stored) : undefined });
}

/**
 * Brings the plain members of a record into their ranges.
 * @returns {{record: object, repaired: boolean}} the same record and false when nothing was off
 */
export function repairFields(character) {
  const changes = {};
  const set = (member, value) => {
    if (value !== character[member]) changes[member] = value;
  };

  for (const member of TEXT_MEMBERS) {
    const value = character[member];
    if (typeof value === "number" && Number.isFinite(value)) set(member, String(value));
  }
  for (const [member, min, max] of NUMBER_RANGES) {
    if (isAbsent(character[member])) continue;
    const n = numberFrom(character[member]);
    if (n !== null) set(member, clamp(n, min, max));
  }
  set("attributes", repairScores(character.attributes, ATTRIBUTE_CODES, ATTRIBUTE_RANGE));
  set("classLevels", repairScores(character.classLevels, CLASS_NAMES, CLASS_LEVEL_RANGE));
  for (const member of CONDITION_LISTS) {
    const list = character[member];
    if (Array.isArray(list) && !list.every(isConditionName)) set(member, list.filter(isConditionName));
  }

  // Hit points and Focus are read against the maximums, as repaired above: a record whose level
  // or scores were off has its maximum HP worked out again. Below 0 HP a character dies at minus
  // the maximum; lower than that means nothing more.
  const withRanges = { ...character, ...changes };
  let bound = null;
  if (Object.keys(changes).length > 0) {
    bound = calculateMaxHp(withRanges);
    set("maxHp", bound);
  }
  if (!isAbsent(character.currentHp)) {
    const n = numberFrom(character.currentHp);
    if (n !== null) {
      bound ??= hpBound(withRanges);
      set("currentHp", clamp(n, -bound, bound));
    }
  }
  if (!isAbsent(character.focus)) {
    const n = numberFrom(character.focus);
    if (n !== null) {
      const maxFocus = isAbsent(withRanges.maxFocus) ? DEFAULT_MAX_FOCUS : numberFrom(withRanges.maxFocus) ?? DEFAULT_MAX_FOCUS;
      set("focus", clamp(n, 0, maxFocus));
    }
  }

  if (Object.keys(changes).length === 0) return { record: character, repaired: false };
  return { record: { ...character, ...changes }, repaired: true };
}

// ---------------------------------------------------------------------------------------------
// What cannot be repaired

function shown(value) {
  const text = JSON.stringify(value);
  return text.length > 40 ? `${text.slice(0, 37)}…` : text;
}

function numberProblem(field, value, requirement) {
  if (isAbsent(value) || numberFrom(value) !== null) return null;
  return `${field} must be ${requirement}, not ${shown(value)}`;
}

function rangeText(min, max) {
  if (min !== null && max !== null) return `a whole number from ${min} to ${max}`;
  if (min !== null) return `a whole number of at least ${min}`;
  return "a whole number";
}

function firstFieldProblem(entry) {
  if (typeof entry.name === "string") {
    if (entry.name.trim() === "") return "the name is blank";
  } else if (!(typeof entry.name === "number" && Number.isFinite(entry.name))) {
    return `the name must be text, not ${shown(entry.name ?? null)}`;
  }
  if (!isAbsent(entry.playerName) && typeof entry.playerName !== "string" && !(typeof entry.playerName === "number" && Number.isFinite(entry.playerName))) {
    return `playerName must be text, not ${shown(entry.playerName)}`;
  }
  if (!isRecord(entry.attributes)) {
    return `attributes must hold the six scores ${ATTRIBUTE_CODES.join(", ")} as numbers, not ${shown(entry.attributes ?? null)}`;
  }
  for (const code of ATTRIBUTE_CODES) {
    const problem = numberProblem(`attributes.${code}`, entry.attributes[code], rangeText(...ATTRIBUTE_RANGE));
    if (problem) return problem;
  }
  if (!isAbsent(entry.classLevels)) {
    if (!isRecord(entry.classLevels)) return `classLevels must hold a level for each class, not ${shown(entry.classLevels)}`;
    for (const name of CLASS_NAMES) {
      const problem = numberProblem(`classLevels.${name}`, entry.classLevels[name], rangeText(...CLASS_LEVEL_RANGE));
      if (problem) return problem;
    }
  }
  for (const [member, min, max] of NUMBER_RANGES) {
    const problem = numberProblem(member, entry[member], rangeText(min, max));
    if (problem) return problem;
  }
  for (const member of ["currentHp", "maxHp", "focus"]) {
    const problem = numberProblem(member, entry[member], "a whole number");
    if (problem) return problem;
  }
  for (const member of LIST_MEMBERS) {
    if (!isAbsent(entry[member]) && !Array.isArray(entry[member])) return `${member} must be a list, not ${shown(entry[member])}`;
  }
  return null;
}

// Writing a record out (local storage, the save file) walks it recursively; far below the depth
// where that runs out of stack, a record is refused at the door rather than failing every save.
export const MAX_RECORD_NESTING = 1000;

// Whether lists and objects sit more than `limit` levels deep, found without recursion.
function nestedDeeperThan(value, limit) {
  const stack = [[value, 1]];
  while (stack.length > 0) {
    const [node, depth] = stack.pop();
    if (node === null || typeof node !== "object") continue;
    if (depth > limit) return true;
    for (const child of Array.isArray(node) ? node : Object.values(node)) {
      if (child !== null && typeof child === "object") stack.push([child, depth + 1]);
    }
  }
  return false;
}

/**
 * Why a character record cannot be taken in: one sentence naming the field, or null when the
 * normalisation can repair whatever is off in it.
 */
export function recordProblem(entry) {
  if (!isRecord(entry)) return `A character must be an object, not ${shown(entry ?? null)}.`;
  const problem = nestedDeeperThan(entry, MAX_RECORD_NESTING)
    ? `the record cannot be written out: its lists and objects are nested more than ${MAX_RECORD_NESTING} levels deep`
    : firstFieldProblem(entry);
  if (problem === null) return null;
  const who = typeof entry.name === "string" && entry.name.trim() !== "" ? `"${entry.name.trim()}"` : "a character";
  return `Cannot import ${who}: ${problem}.`;
}
