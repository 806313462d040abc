// Gadget-function skills on the sheet: the tests a function offers and the on/off functions that
// grant a condition while a worn, deployed gadget runs them (`activeFunctionIds`).
import { ATTRIBUTE_CODES } from "../../data/attributes.js";
import { findGadgetFunction, findGadgetFunctionByName } from "../../data/gadgetFunctions.js";
import { tell } from "../core/ask.js";
import { isRecord } from "../core/records.js";
import { characterGadgets, findGadget, isGadgetWorking } from "./gadgetState.js";

// On/off gadget functions and the condition each grants while switched on.
export const SWITCHED_FUNCTION_CONDITIONS = Object.freeze({
  jetpack: "Flying",
  night_goggles: "Darkvision",
  hover_rotor: "Levitating",
});

// A function description opens with its tags: "Fail, Action, DEX: ...".
const FUNCTION_TAGS = /^([^:]+):/;

function namesOf(value) {
  return Array.isArray(value) ? value.filter((entry) => typeof entry === "string") : [];
}

function gadgetFunctionOfSkill(skill) {
  if (!isRecord(skill) || !skill.isGadgetFunction) return undefined;
  return findGadgetFunction(skill.functionId) ?? findGadgetFunctionByName(skill.name);
}

/** The roll actions a gadget-function skill offers on the sheet: its test, or a recharge. */
export function gadgetSkillRolls(skill) {
  if (isRecord(skill) && skill.name === "Recharge") return [{ kind: "recharge", label: "Recharge" }];
  const fn = gadgetFunctionOfSkill(skill);
  if (!fn) return [];
  const tags = (FUNCTION_TAGS.exec(fn.description)?.[1] ?? "").split(",").map((tag) => tag.trim());
  const attribute = tags.find((tag) => ATTRIBUTE_CODES.includes(tag));
  if (!attribute) return [];
  const focusCost = Number.isInteger(skill.focusCost) ? skill.focusCost : 0;
  return [{ kind: "test", attribute, focusCost, label: `${fn.name} (${attribute})` }];
}

/**
 * Switches an on/off gadget function that grants a condition. Null when the skill is not such
 * a function, or when its gadget is missing or not worn and deployed (the player is told).
 */
export function switchGadgetFunction(character, skill) {
  const fn = gadgetFunctionOfSkill(skill);
  const condition = fn ? SWITCHED_FUNCTION_CONDITIONS[fn.id] : undefined;
  if (!condition || !isRecord(character)) return null;
  const gadget = findGadget(character, skill.gadgetId);
  if (!gadget) {
    tell(`${fn.name} needs its gadget, which this character no longer has.`);
    return null;
  }
  const running = namesOf(gadget.activeFunctionIds);
  const switchingOn = !running.includes(fn.id);
  if (switchingOn && !isGadgetWorking(gadget)) {
    tell(`Wear and deploy ${gadget.name || "the gadget"} to use ${fn.name}.`);
    return null;
  }
  const activeFunctionIds = switchingOn ? [...running, fn.id] : running.filter((id) => id !== fn.id);
  const next = {
    ...character,
    gadgets: characterGadgets(character).map((g) => (g === gadget ? { ...g, activeFunctionIds } : g)),
  };
  const active = namesOf(character.activeConditions);
  if (switchingOn) {
    next.activeConditions = active.includes(condition) ? active : [...active, condition];
  } else if (!gadgetGrantedConditions(next).includes(condition)) {
    next.activeConditions = active.filter((name) => name !== condition);
  }
  return next;
}

/** Conditions granted by worn, deployed gadgets with switched-on functions. */
export function gadgetGrantedConditions(character) {
  const granted = [];
  for (const gadget of characterGadgets(character)) {
    if (!isGadgetWorking(gadget)) continue;
    for (const id of namesOf(gadget.activeFunctionIds)) {
      const condition = SWITCHED_FUNCTION_CONDITIONS[id];
      if (condition && !granted.includes(condition)) granted.push(condition);
    }
  }
  return granted;
}
