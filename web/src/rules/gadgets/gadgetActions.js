// What the sheet's skill menu offers for gadget-function skills, and what those actions do:
// tests, switching elements and on/off functions, one-off activations, Recharge, sacrificing a
// gadget and the Divine Mechling's healing test.
import { ATTRIBUTE_CODES } from "../../data/attributes.js";
import { findGadgetFunction } from "../../data/gadgetFunctions.js";
import { tell } from "../core/ask.js";
import { rollDie } from "../core/dice.js";
import { dieRollEntry } from "../core/rollEntry.js";
import { performAttributeTest } from "../core/rulesEngine.js";
import { focusOf, isRecord, listOf } from "../core/records.js";
import { isWildShapeActive } from "../items/itemEffects.js";
import { MECHLING_FOLLOWER_ID } from "../followers/followerRecord.js";
import { applySkillTestResult, WILD_SHAPE_REFUSAL } from "../sheet/skills.js";
import { dismantleGadget } from "./gadgetModel.js";
import { SWITCHED_FUNCTION_CONDITIONS, switchGadgetFunction } from "./gadgetSkills.js";
import { findGadget, isGadgetWorking } from "./gadgetState.js";
import { ELEMENTAL_WEAPONS, switchElementOff, tae, tt } from "./shieldsAndElements.js";

// The Magineer's two functions have their own actions.
const OWN_ACTIONS = new Set(["arcane_battery", "dart_amplifier"]);

// One-off activations: what using the function does beyond spending it.
export const ACTIVATIONS = Object.freeze({
  chameleon_cloak: { condition: "Invisible" },
  mist_image: { counter: 3, note: "Three misty images surround you." },
  repellent_field: { counter: 3, note: "The repellent field runs for 3 rounds." },
  explosive_mine: { counter: 1, note: "Mine planted; set it off from the skill when something steps on it." },
  tripwire_mine: { note: "Tripwire set: the first creature to cross it takes 1 Fire damage and is knocked Prone." },
  unstable_core: { roll: { label: "Unstable core (1d6 True damage)", bonus: 0, type: "True", note: "every creature within 2 spaces, you included" } },
  power_hammer: { roll: { label: "Power hammer (1d6 + 2 Silver/Fire damage)", bonus: 2, type: "Silver/Fire", note: "the adjacent target" } },
  wonder_box: { roll: { label: "Wonder box (1d6)", bonus: 0, note: "see the box's table" } },
  antidote_injector: { cures: "Poisoned" },
  serum_injector: { cures: "Sickened" },
});

// Answers in the shape every player action answers in; a refusal is only its message.
const refused = (message) => ({ messages: [message] });

const functionOf = (skill) => (isRecord(skill) && skill.isGadgetFunction ? findGadgetFunction(skill.functionId) : undefined);

function testAttribute(fn) {
  const tags = String(fn.description).split(":")[0].split(",").map((tag) => tag.trim());
  return tags.find((tag) => ATTRIBUTE_CODES.includes(tag)) ?? null;
}

const isRestFunction = (fn) => /^(ELEMENTAL WEAPON: )?Rest\b/.test(fn.description);

/** The actions a gadget-function skill offers ({kind, label, cost, …}); [] when none. */
export function gadgetSkillActions(character, skill) {
  const fn = functionOf(skill);
  if (!fn || OWN_ACTIONS.has(fn.id)) return [];
  const gadget = findGadget(character, skill.gadgetId);
  if (ELEMENTAL_WEAPONS[fn.id]) {
    const on = gadget?.activeElementalFunction === fn.id;
    return [{ kind: "use", label: on ? "Switch off" : "Switch on", cost: 0, gadgetAction: on ? "elementOff" : "elementOn" }];
  }
  if (SWITCHED_FUNCTION_CONDITIONS[fn.id]) {
    const on = listOf(gadget?.activeFunctionIds).includes(fn.id);
    return [{ kind: "use", label: on ? "Switch off" : "Switch on", cost: 0, gadgetAction: "switch" }];
  }
  const attribute = testAttribute(fn);
  if (attribute) return [{ kind: "test", label: fn.name, attribute, cost: 0 }];
  if (ACTIVATIONS[fn.id] || isRestFunction(fn)) return [{ kind: "use", label: "Use", cost: 0, gadgetAction: "activate" }];
  return [];
}

function spend(character, skill) {
  if (!isRestFunction(findGadgetFunction(skill.functionId))) return character;
  return { ...character, skills: listOf(character.skills).map((s) => (s?.id === skill.id ? { ...s, exhausted: true } : s)) };
}

function withCounter(character, gadgetId, functionId, value) {
  return {
    ...character,
    gadgets: listOf(character.gadgets).map((g) =>
      g?.id === gadgetId ? { ...g, counters: { ...(isRecord(g.counters) ? g.counters : {}), [functionId]: value } } : g),
  };
}

function activate(character, skill, fn, gadget) {
  const plan = ACTIVATIONS[fn.id] ?? {};
  let next = spend(character, skill);
  const conditions = listOf(next.activeConditions);
  const answer = { rolls: [], messages: [] };
  if (plan.cures) {
    if (!conditions.includes(plan.cures)) return refused(`You are not ${plan.cures}; ${fn.name} was not used.`);
    next = { ...next, activeConditions: conditions.filter((name) => name !== plan.cures) };
  }
  if (plan.condition && !conditions.includes(plan.condition)) next = { ...next, activeConditions: [...conditions, plan.condition] };
  if (plan.counter) next = withCounter(next, gadget.id, fn.id, plan.counter);
  if (plan.roll) {
    const die = rollDie(6);
    const total = die + plan.roll.bonus;
    const damage = plan.roll.type ? ` Deal ${total} ${plan.roll.type} damage to ${plan.roll.note}.` : ` Result ${total}: ${plan.roll.note}.`;
    const entry = { ...dieRollEntry({ dieType: "d6", label: plan.roll.label, roll1: die, total, details: `${fn.name}:${damage}` }) };
    if (plan.roll.type) Object.assign(entry, { damageTotal: total, damageType: plan.roll.type });
    answer.rolls.push(entry);
    answer.openDiceRoller = true;
  }
  if (plan.note) answer.messages.push(`${fn.name} (${gadget.name}): ${plan.note}`);
  return { ...answer, character: next };
}

function rollTest(character, skill, fn, action, ctx) {
  const attribute = action.attribute;
  const effective = ctx.effectiveAttrs ?? ctx.effective;
  const score = Number(effective?.[attribute] ?? character.attributes?.[attribute] ?? 0);
  const mode = ctx.mode ?? action.mode ?? "normal";
  const { result } = performAttributeTest(attribute, score, mode, `${fn.name} (${attribute} ${score})`);
  const entry = tt(skill, result);
  return { character: applySkillTestResult(character, skill.id, entry, Number(action.cost) || 0), rolls: [entry], openDiceRoller: true };
}

// A switch answers the new record, or null when it could not be done (it told the player).
const switched = (next) => (next ? { character: next } : null);

/**
 * Carries out one of `gadgetSkillActions` and answers { character, rolls, messages,
 * openDiceRoller }: a refusal is its message alone, null when nothing was done. A test is rolled
 * here, with what the function adds to the roll, when `ctx.mode` names the button's mode; without
 * it the answer is undefined and the caller rolls it as a plain skill test.
 */
export function gadgetActionAnswer(character, skill, action, ctx = {}) {
  const fn = functionOf(skill);
  if (!fn || !isRecord(action)) return null;
  if (action.kind === "test" && !ctx.mode) return undefined;
  if (isWildShapeActive(character)) return refused(WILD_SHAPE_REFUSAL);
  const gadget = findGadget(character, skill.gadgetId);
  if (!gadget) return refused(`${fn.name} needs its gadget, which this character no longer has.`);
  if (action.gadgetAction === "elementOff") return switched(switchElementOff(character, gadget.id));
  if (action.gadgetAction === "switch") return switched(switchGadgetFunction(character, skill));
  if (skill.exhausted === true) return refused(`${skill.name} is exhausted.`);
  if (Number(action.cost) > focusOf(character)) return refused("Not enough Focus.");
  if (action.gadgetAction === "elementOn") return switched(tae(character, skill));
  if (!isGadgetWorking(gadget)) return refused(`Wear and deploy ${gadget.name} to use ${fn.name}.`);
  if (action.kind === "test") return rollTest(character, skill, fn, action, ctx);
  if (action.gadgetAction === "activate") return activate(character, skill, fn, gadget);
  return null;
}

/**
 * `gadgetActionAnswer` for the callers that take a record: the rolls go to `ctx.onAddRoll` (or
 * `ctx.addRoll`), the roller opens through `ctx.onOpenDiceRoller`, messages are told; the new
 * record, null when nothing was done, undefined for a test without a mode.
 */
export function performGadgetAction(character, skill, action, ctx = {}) {
  const answer = gadgetActionAnswer(character, skill, action, ctx);
  if (!answer) return answer;
  const addRoll = ctx.onAddRoll ?? ctx.addRoll;
  listOf(answer.rolls).forEach((entry) => addRoll?.(entry));
  if (answer.openDiceRoller) ctx.onOpenDiceRoller?.();
  listOf(answer.messages).forEach(tell);
  return answer.character ?? null;
}

export const GADGET_RECHARGE_TEXTS = Object.freeze({
  none: "No exhausted gadget functions to recharge.",
  question: "Choose a gadget function to recharge:",
  invalid: "Invalid gadget function selection.",
});

// Lists the spent functions as its question; with the player's pick (a position in that list)
// readies it and spends the Recharge.
function rechargeGadgetFunction(character, recharge, answers = []) {
  const spent = listOf(character.skills).filter((s) => isRecord(s) && s.isGadgetFunction && s.exhausted === true);
  if (spent.length === 0) return refused(GADGET_RECHARGE_TEXTS.none);
  const gadgetName = (s) => findGadget(character, s.gadgetId)?.name ?? "lost gadget";
  if (answers.length === 0) {
    const options = spent.map((s) => `${s.name} (${gadgetName(s)})`);
    return { question: { heading: GADGET_RECHARGE_TEXTS.question, options, invalid: GADGET_RECHARGE_TEXTS.invalid } };
  }
  const chosen = spent[answers[0]];
  if (!chosen) return refused(GADGET_RECHARGE_TEXTS.invalid);
  return {
    character: {
      ...character,
      skills: listOf(character.skills).map((s) => {
        if (s === chosen) return { ...s, exhausted: false };
        if (s === recharge) return { ...s, exhausted: true };
        return s;
      }),
    },
  };
}

/**
 * The exhaust toggle of a ready "Recharge" (readies one spent gadget function: it asks which, and
 * takes the reply from `ctx.answers`) and of a ready gadget function that activates (marking it
 * uses it). Answers like `gadgetActionAnswer`; undefined when the toggle is not theirs.
 */
export function gadgetExhaustToggle(character, skill, ctx = {}) {
  if (!isRecord(skill) || skill.exhausted === true) return undefined;
  if (skill.name === "Recharge" && !skill.isGadgetFunction) return rechargeGadgetFunction(character, skill, ctx.answers);
  const fn = functionOf(skill);
  if (!fn || !isRestFunction(fn)) return undefined;
  const action = gadgetSkillActions(character, skill).find((a) => a.gadgetAction === "activate" || a.gadgetAction === "elementOn");
  return action ? gadgetActionAnswer(character, skill, action, ctx) : undefined;
}

/** Removes the gadget and everything it gave: its items, entries, function skills and attacks. */
export function sacrificeGadget(character, gadgetId) {
  return dismantleGadget(character, gadgetId);
}

/** "Divine Mechling"'s healing test (TN 3): on a success the mechling recovers 2 HP. */
export function divineMechlingHealing(character, rollEntry) {
  const followers = listOf(character?.followers);
  const mechling = followers.find((f) => isRecord(f) && f.id === MECHLING_FOLLOWER_ID);
  if (!mechling) return { character, message: "You have no mechling to heal." };
  const name = mechling.name || "Mechling";
  if (!rollEntry?.isSuccess) return { character, message: `Divine Mechling: the prayer goes unanswered; ${name} recovers nothing.` };
  const max = Number(mechling.maxHp) || 0;
  const current = Number(mechling.currentHp) || 0;
  if (current >= max) return { character, message: `Divine Mechling: ${name} is already at full HP (${max}/${max}).` };
  const hp = Math.min(max, current + 2);
  const next = {
    ...character,
    followers: followers.map((f) => (f === mechling ? { ...f, currentHp: hp } : f)),
    ...(isRecord(character.mechling) ? { mechling: { ...character.mechling, currentHp: hp } } : {}),
  };
  return { character: next, message: `Divine Mechling: ${name} recovers ${hp - current} HP (${hp}/${max}).` };
}

/**
 * Activates a function that acts without a roll: an on/off switch, a condition, a counter or a
 * cure. Null when the skill is not one of them, or when it could not be done (the player told).
 */
export function activateGadgetFunction(character, skill, attributes) {
  const fn = functionOf(skill);
  if (!fn) return null;
  if (SWITCHED_FUNCTION_CONDITIONS[fn.id]) return switchGadgetFunction(character, skill);
  const plan = ACTIVATIONS[fn.id];
  if (!plan || plan.roll) return null;
  return performGadgetAction(character, skill, { kind: "use", label: "Use", cost: 0, gadgetAction: "activate" }, { effectiveAttrs: attributes });
}
