// What the sheet's exhaust box does, before the general skill-use handler, for the skills whose
// box is more than the mark. Each answers { character, rolls?, sound? }, null when nothing is to
// be saved (the player was told why or cancelled), undefined when the general handler takes it.
import { INDOMITABLE_CONDITIONS } from "../../../data/skillActions.js";
import { askNumbered, tell } from "../../core/ask.js";
import { rollDie } from "../../core/dice.js";
import { listOf } from "../../core/records.js";
import { newRollId } from "../../core/rulesEngine.js";
import { useSecondCalling } from "../../followers/evenfallSummons.js";
import { readyArmy } from "../armyOfOne.js";
import { applyMonkExhaust } from "../monkExhaust.js";
import { healSelf, markSkills } from "../skillUse.js";
import { isActiveEvenfall } from "../warlock.js";

export const MONK_EXHAUST_SKILLS = Object.freeze(["Iron body", "Life transfer", "Immunity surge", "Meditation", "Mind over body", "Vibrating palm"]);
export const INDOMITABLE_TEXTS = Object.freeze({
  none: "No eligible active Condition to end.",
  question: "Choose a Condition to end:",
  invalid: "Invalid Condition selection.",
});

const setExhausted = (character, skill, exhausted) => markSkills(character, { [skill.id]: exhausted });

function silverClaws(character, skill) {
  const exhausted = skill.exhausted !== true;
  const next = setExhausted(character, skill, exhausted);
  next.silverClawsPetIds = exhausted ? listOf(character.followers).filter(isActiveEvenfall).map((f) => f.id) : [];
  return next;
}

function euphoria(character, skill, now) {
  const draught = {
    id: `euphoria_${character.id}_${now}`,
    name: `Euphoria draught (${character.name || "Unnamed"})`,
    quantity: 1,
    category: "Consumable",
    notes: "Drink: gain the High Condition.",
  };
  return setExhausted({ ...character, inventory: [...listOf(character.inventory), draught] }, skill, true);
}

function grindingTeeth(character, skill, now) {
  const die = rollDie(6);
  const level = Math.max(0, Math.floor(Number(character.classLevels?.Fighter) || 0));
  const heal = die + level;
  const roll = {
    id: newRollId(now), timestamp: now, dieType: "d6", label: "Grinding teeth (1d6 + Fighter level)", roll1: die, total: heal,
    details: `Recovered ${heal} HP (${die} + Fighter level ${level}).`, healingAmount: heal,
  };
  return { character: setExhausted(healSelf(character, heal), skill, true), rolls: [roll], sound: true };
}

function indomitable(character, skill) {
  const active = listOf(character.activeConditions).filter((c) => INDOMITABLE_CONDITIONS.includes(c));
  if (active.length === 0) {
    tell(INDOMITABLE_TEXTS.none);
    return null;
  }
  const chosen = askNumbered(INDOMITABLE_TEXTS.question, active, { invalid: INDOMITABLE_TEXTS.invalid });
  if (!chosen) return null;
  const next = { ...character, activeConditions: listOf(character.activeConditions).filter((c) => c !== chosen) };
  return setExhausted(next, skill, true);
}

const wrap = (next) => (next ? { character: next } : null);
const ready = (skill) => skill.exhausted !== true;

export function silverClawsUse(character, skill) {
  return wrap(silverClaws(character, skill));
}

export function secondCallingUse(character, skill) {
  return ready(skill) ? wrap(useSecondCalling(character, skill)) : undefined;
}

export function euphoriaUse(character, skill, now = Date.now()) {
  return ready(skill) ? wrap(euphoria(character, skill, now)) : undefined;
}

export function monkBoxUse(character, skill) {
  if (!ready(skill)) return undefined;
  const next = applyMonkExhaust(character, skill);
  return next === undefined ? undefined : wrap(next);
}

export function grindingTeethUse(character, skill, now = Date.now()) {
  return ready(skill) ? grindingTeeth(character, skill, now) : undefined;
}

export function indomitableUse(character, skill) {
  return ready(skill) ? wrap(indomitable(character, skill)) : undefined;
}

// Readied by its box, its clones go back to Normal damage.
export function armyOfOneBoxUse(character, skill) {
  return ready(skill) ? undefined : wrap(readyArmy(character, skill));
}
