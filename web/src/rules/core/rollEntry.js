// The roll entry: one line of the recent-rolls log, built here for every kind of roll.
import { randomFraction } from "./dice.js";

/**
 * The entry with the character who rolled it, for a log the whole roster shares; an entry that
 * already names its roller keeps it.
 */
export function rolledBy(entry, character) {
  if (!entry || typeof entry !== "object" || !character || entry.characterId) return entry;
  return { ...entry, characterId: character.id, characterName: character.name };
}

/** Id of a roll entry: "roll_", the time in milliseconds and three random base-36 characters. */
export function newRollId(now = Date.now()) {
  return `roll_${now}_${randomFraction().toString(36).slice(2, 5).padEnd(3, "0")}`;
}

function entryStart(dieType, label, roll1, roll2, total, now) {
  return {
    id: newRollId(now),
    timestamp: now,
    dieType,
    label,
    roll1,
    ...(roll2 !== undefined ? { roll2 } : {}),
    total,
  };
}

/**
 * A plain die ("d6") or a table roll ("d66"): no grading.
 * @param {{dieType: "d6"|"d66", label: string, roll1: number, roll2?: number, total?: number, details: string}} roll
 */
export function dieRollEntry({ dieType, label, roll1, roll2, total = roll1, details }, now = Date.now()) {
  return { ...entryStart(dieType, label, roll1, roll2, total, now), details };
}

/**
 * A test against a target number; a critical is also a success, a failure is every non-success.
 * `roll2` is the rerolled die, present only when there was a reroll.
 */
export function testRollEntry(
  {
    label,
    roll1,
    roll2,
    total,
    targetNumber,
    attributeTested,
    isSuccess,
    isCritical = false,
    advantage = false,
    disadvantage = false,
    rerolled = false,
    details,
  },
  now = Date.now(),
) {
  return {
    ...entryStart("test", label, roll1, roll2, total, now),
    targetNumber,
    attributeTested,
    isSuccess,
    isCritical,
    isFailure: !isSuccess,
    advantage,
    disadvantage,
    rerolled,
    details,
  };
}
