// Monk damage that follows a test or comes later: the Dragon wave's damage type and damage,
// and the Vibrating palm's delayed True damage.
import { askNumbered } from "../core/ask.js";
import { rollDie } from "../core/dice.js";
import { dieRollEntry } from "../core/rollEntry.js";

export const DRAGON_ELEMENTS = Object.freeze(["Silver/Acid", "Silver/Cold", "Silver/Chaos", "Silver/Fire", "Silver/Lightning"]);
export const DRAGON_CHOICE_QUESTION = "Dragon wave: choose mixed Silver damage type:";
export const INVALID_DAMAGE_TYPE = "Invalid damage type.";

/** The Dragon wave test offered for a Focus cost of 1 to 6. */
export function dragonWaveLabel(cost) {
  return cost < 2 ? "Silver" : `Mixed Silver + ${cost - 1}d6`;
}

/** The question of a Dragon wave's mixed damage type for this cost; null below 2 (plain Silver). */
export function dragonWaveQuestion(cost) {
  if (!(Number(cost) >= 2)) return null;
  return { heading: DRAGON_CHOICE_QUESTION, options: DRAGON_ELEMENTS, invalid: INVALID_DAMAGE_TYPE };
}

/** The damage type of a Dragon wave for this cost: plain Silver below 2, else the player's pick. */
export function monkDragonChoice(cost) {
  if (!dragonWaveQuestion(cost)) return "Silver";
  return askNumbered(DRAGON_CHOICE_QUESTION, DRAGON_ELEMENTS, { invalid: INVALID_DAMAGE_TYPE });
}

function rollDice(count) {
  return Array.from({ length: Math.max(0, Math.floor(count)) }, () => rollDie(6));
}

/**
 * After a successful Dragon wave test: rolls cost − 1 extra dice, appends the damage to the
 * result's details and logs the damage as its own roll.
 */
export function monkDragonRoll(skill, result, cost, effective, onAddRoll, now = Date.now()) {
  if (skill?.name !== "Dragon wave" || !result?.isSuccess) return;
  const dice = rollDice((Number(cost) || 0) - 1);
  const wis = Number(effective?.WIS) || 0;
  const damage = result.total + wis + dice.reduce((sum, die) => sum + die, 0);
  const extra = dice.length > 0 ? ` + ${dice.join(" + ")}` : "";
  const push = result.isCritical ? `; Critical: push target ${result.total} spaces` : "";
  result.details = `${result.details ?? ""} · ${damage} damage (${result.total} roll + ${wis} WIS${extra})${push}.`;
  const entry = dieRollEntry(
    {
      dieType: "d6",
      label: `Dragon wave — ${result.dragonElement || "Silver"} damage`,
      roll1: dice.length > 0 ? dice[0] : result.roll1,
      total: damage,
      details: result.details,
    },
    now,
  );
  onAddRoll?.({ ...entry, id: `dragon_damage_${now}` });
}

/** The four delayed Vibrating palm actions an exhausted palm offers. */
export const VIBRATING_ACTIONS = Object.freeze(
  ["6 seconds", "1 day", "2 days", "3 days"].map((label, days) => Object.freeze({ kind: "vibrating", label, cost: 0, days })),
);

/**
 * The palm's True damage after the chosen delay, (1 + days) d6 + (1 + days) × Monk level, as an
 * answer: its roll, the dice sound and the roller opened.
 */
export function vibratingPalmRoll(character, action, now = Date.now()) {
  const k = 1 + Math.max(0, Math.floor(Number(action?.days) || 0));
  const level = Math.max(0, Math.floor(Number(character?.classLevels?.Monk) || 0));
  const dice = rollDice(k);
  const value = dice.reduce((sum, die) => sum + die, 0) + k * level;
  const entry = dieRollEntry(
    {
      dieType: "d6",
      label: `Vibrating palm — ${action?.label} — True damage`,
      roll1: dice[0],
      total: value,
      details: `${dice.join(" + ")} + ${k} × Monk level ${level} = ${value} True damage.`,
    },
    now,
  );
  return { rolls: [{ ...entry, id: `vibrating_${now}` }], sound: true, openDiceRoller: true };
}

/** `vibratingPalmRoll` handed to callbacks: the sound, the roll for the log, the roller. */
export function monkVibratingRoll(character, action, addRoll, openRoll, playSound, now = Date.now()) {
  playSound?.();
  const answer = vibratingPalmRoll(character, action, now);
  answer.rolls.forEach((entry) => addRoll?.(entry));
  openRoll?.();
}
