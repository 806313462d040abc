// What the sheet's exhaust box does, before the general skill-use handler, for the skills whose
// box is more than the mark. Each is (character, skill, now, answers) and answers { character,
// rolls?, messages?, sound? }, or a `question` for the player while `answers` lacks its reply;
// null when nothing is to be saved, undefined when the general handler takes it.
import { INDOMITABLE_CONDITIONS } from "../../../data/skillActions.js";
import { rollDie } from "../../core/dice.js";
import { listOf } from "../../core/records.js";
import { newRollId } from "../../core/rulesEngine.js";
import { secondCallingAnswer } from "../../followers/evenfallSummons.js";
import { readyArmy } from "../armyOfOne.js";
import { monkExhaustAnswer } from "../monkExhaust.js";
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

// Lists the conditions it may end as its question; with the player's pick ends that one.
function indomitable(character, skill, answers) {
  const active = listOf(character.activeConditions).filter((c) => INDOMITABLE_CONDITIONS.includes(c));
  if (active.length === 0) return { messages: [INDOMITABLE_TEXTS.none] };
  if (answers.length === 0) return { question: { heading: INDOMITABLE_TEXTS.question, options: active, invalid: INDOMITABLE_TEXTS.invalid } };
  const chosen = active[answers[0]];
  if (chosen === undefined) return { messages: [INDOMITABLE_TEXTS.invalid] };
  const next = { ...character, activeConditions: listOf(character.activeConditions).filter((c) => c !== chosen) };
  return { character: setExhausted(next, skill, true) };
}

const wrap = (next) => (next ? { character: next } : null);
const ready = (skill) => skill.exhausted !== true;

export function silverClawsUse(character, skill) {
  return wrap(silverClaws(character, skill));
}

export function secondCallingUse(character, skill, now, answers = []) {
  return ready(skill) ? secondCallingAnswer(character, skill, answers) : undefined;
}

export function euphoriaUse(character, skill, now = Date.now()) {
  return ready(skill) ? wrap(euphoria(character, skill, now)) : undefined;
}

export function monkBoxUse(character, skill, now, answers = []) {
  return ready(skill) ? monkExhaustAnswer(character, skill, answers) : undefined;
}

export function grindingTeethUse(character, skill, now = Date.now()) {
  return ready(skill) ? grindingTeeth(character, skill, now) : undefined;
}

export function indomitableUse(character, skill, now, answers = []) {
  return ready(skill) ? indomitable(character, skill, answers) : undefined;
}

// Readied by its box, its clones go back to Normal damage.
export function armyOfOneBoxUse(character, skill) {
  return ready(skill) ? undefined : wrap(readyArmy(character, skill));
}
