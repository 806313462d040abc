// A gadget record and what its functions make of it: which functions it carries and in which
// mode, whether it is equippable or deployable, its Defense and equip effect, its complexity and
// the limits a Tinker's level sets. Building, reworking, wearing, deploying and dismantling.
import { GADGET_FUNCTIONS, findGadgetFunction, findGadgetFunctionByName } from "../../data/gadgetFunctions.js";
import { isRecord, listOf } from "../core/records.js";
import { refinedWiringPrice } from "./refinedWiring.js";
import { characterGadgets } from "./gadgetState.js";

// The complexity one gadget can hold: 3 + Tinker level. It holds at most three functions (four
// with "Luminary"), and a Tinker keeps at most one gadget per Tinker level.
const BASE_COMPLEXITY = 3;
const BASE_FUNCTION_SLOTS = 3;

function tinkerLevelOf(character) {
  const level = Number(character?.classLevels?.Tinker);
  return Number.isFinite(level) && level > 0 ? Math.floor(level) : 1;
}

export function complexityLimit(character) {
  return BASE_COMPLEXITY + tinkerLevelOf(character);
}

export function functionSlots(character) {
  return BASE_FUNCTION_SLOTS + (listOf(character?.skills).some((s) => s?.name === "Luminary") ? 1 : 0);
}

export function gadgetLimit(character) {
  return tinkerLevelOf(character);
}

/** The function records a gadget carries, by its ids, else by its stored names. */
export function gadgetFunctionsOf(gadget, functions = GADGET_FUNCTIONS) {
  const ids = listOf(gadget?.functionIds).filter((id) => typeof id === "string");
  const found = ids.length > 0
    ? ids.map((id) => findGadgetFunction(id, functions))
    : listOf(gadget?.functions).map((name) => findGadgetFunctionByName(name, functions));
  const seen = new Set();
  return found.filter((fn) => fn && !seen.has(fn.id) && seen.add(fn.id));
}

export function modeIndexOf(gadget, functionId) {
  const index = Number(isRecord(gadget?.functionModes) ? gadget.functionModes[functionId] : 0);
  return Number.isInteger(index) && index >= 0 ? index : 0;
}

/** The function's mode that the gadget has chosen, or null for a function without modes. */
export function activeModeOf(gadget, fn) {
  const modes = listOf(fn?.modes);
  return isRecord(modes[modeIndexOf(gadget, fn.id)]) ? modes[modeIndexOf(gadget, fn.id)] : null;
}

const textOf = (value) => (typeof value === "string" && value.trim() !== "" ? value : "");

/** What the gadget's functions make of it: equippable, deployable, Defense, equip effect. */
export function gadgetProfile(gadget, functions = GADGET_FUNCTIONS) {
  const carried = gadgetFunctionsOf(gadget, functions);
  const modes = carried.map((fn) => activeModeOf(gadget, fn));
  const equippable = typeof gadget?.equippable === "boolean"
    ? gadget.equippable
    : carried.some((fn, i) => fn.equippable === true || modes[i]?.equippable === true);
  const deployable = carried.some((fn) => fn.deployable === true);
  const defenseValue = Number.isFinite(gadget?.defenseValue)
    ? gadget.defenseValue
    : Math.max(0, ...carried.map((fn, i) => Number(modes[i]?.defenseValue ?? fn.defenseValue ?? 0) || 0));
  const effects = [textOf(gadget?.equipEffect), ...carried.map((fn, i) => textOf(modes[i]?.equipEffect) || textOf(fn.equipEffect))];
  const equipEffect = [...new Set(effects.filter(Boolean))].join("; ");
  return { functions: carried, modes, equippable, deployable, defenseValue, equipEffect };
}

/** True when the character has unlocked the function: its skill, or the Magineer unlock. */
export function knowsFunction(character, fn) {
  const skills = listOf(character?.skills).filter(isRecord);
  if (fn.unlockedByAbility) return skills.some((s) => s.name === fn.unlockedByAbility && !s.isGadgetFunction);
  const skillId = fn.associatedSkillId;
  return skills.some((s) => typeof s.id === "string" && (s.id === skillId || s.id.startsWith(`${skillId}_`)))
    || skills.some((s) => s.templateId === skillId);
}

/** The functions this character can build into a gadget. */
export function knownFunctions(character, functions = GADGET_FUNCTIONS) {
  return functions.filter((fn) => knowsFunction(character, fn));
}

/**
 * The complexity of a design (function ids and modes) for this character, with Refined wiring:
 * an eligible function is free when no other gadget uses it yet.
 */
export function designComplexity(character, design, otherGadgets) {
  let total = 0;
  const placed = [...otherGadgets];
  for (const id of design.functionIds) {
    const fn = findGadgetFunction(id);
    if (!fn) continue;
    const mode = listOf(fn.modes)[Number(design.functionModes?.[id] ?? 0)] ?? null;
    total += refinedWiringPrice(character, fn, mode, placed);
    placed.push({ functionIds: [id] });
  }
  return total;
}

/** Why no further gadget can be built (the Tinker keeps as many as allowed), or null. */
export function gadgetLimitReached(character) {
  const limit = gadgetLimit(character);
  if (characterGadgets(character).length < limit) return null;
  return `At Tinker level ${tinkerLevelOf(character)} you can keep ${limit} gadget${limit === 1 ? "" : "s"}; dismantle one first.`;
}

/** Why this design cannot be built, or null. */
export function designProblem(character, design, editingId = null) {
  const name = typeof design?.name === "string" ? design.name.trim() : "";
  if (!name) return "Give the gadget a name.";
  const ids = listOf(design.functionIds);
  if (ids.length === 0) return "Choose at least one function.";
  if (new Set(ids).size !== ids.length) return "A gadget carries each function once.";
  const unknown = ids.map((id) => findGadgetFunction(id)).find((fn) => !fn || !knowsFunction(character, fn));
  if (unknown !== undefined) return `${unknown?.name ?? "That function"} is not a function you have unlocked.`;
  if (ids.length > functionSlots(character)) return `A gadget holds at most ${functionSlots(character)} functions.`;
  const others = characterGadgets(character).filter((g) => g.id !== editingId);
  if (editingId === null) {
    const full = gadgetLimitReached(character);
    if (full) return full;
  }
  const complexity = designComplexity(character, design, others);
  if (complexity > complexityLimit(character)) {
    return `Complexity ${complexity} is over your limit of ${complexityLimit(character)}.`;
  }
  return null;
}

function cleanModes(ids, modes) {
  const result = {};
  for (const id of ids) {
    const fn = findGadgetFunction(id);
    const index = Number(modes?.[id] ?? 0);
    if (listOf(fn?.modes).length > 0 && Number.isInteger(index) && index > 0 && index < fn.modes.length) result[id] = index;
  }
  return result;
}

function designedGadget(base, design) {
  const functionIds = [...design.functionIds];
  const functionModes = cleanModes(functionIds, design.functionModes);
  const gadget = {
    ...base,
    name: design.name.trim(),
    functionIds,
    functions: functionIds.map((id) => findGadgetFunction(id).name),
    functionModes,
  };
  const { deployable } = gadgetProfile(gadget);
  gadget.deployable = deployable;
  if (!deployable) delete gadget.deployed;
  else if (typeof gadget.deployed !== "boolean") gadget.deployed = false;
  if (typeof design.description === "string") gadget.description = design.description.trim();
  // What the functions no longer carry goes off with them.
  if (!functionIds.includes(gadget.activeElementalFunction)) delete gadget.activeElementalFunction;
  gadget.activeFunctionIds = listOf(gadget.activeFunctionIds).filter((id) => functionIds.includes(id));
  return gadget;
}

/** A new gadget from a design; { character } or { problem } when it cannot be built. */
export function buildGadget(character, design, now = Date.now()) {
  const problem = designProblem(character, design);
  if (problem) return { problem };
  const gadget = designedGadget({ id: `gadget_${now}`, isWorn: true }, design);
  return { character: { ...character, gadgets: [...characterGadgets(character), gadget] } };
}

/** The gadget reworked to a new design; { character } or { problem }. */
export function reworkGadget(character, gadgetId, design) {
  const gadget = characterGadgets(character).find((g) => g.id === gadgetId);
  if (!gadget) return { problem: "That gadget no longer exists." };
  const problem = designProblem(character, design, gadgetId);
  if (problem) return { problem };
  const next = designedGadget(gadget, design);
  // An element's condition carries the gadget's name; the sync names it anew after a rename.
  const renamed = (name) => next.name !== gadget.name && typeof name === "string" && / weapon: /.test(name) && name.endsWith(`: ${gadget.name}`);
  return {
    character: {
      ...character,
      gadgets: characterGadgets(character).map((g) => (g.id === gadgetId ? next : g)),
      activeConditions: listOf(character.activeConditions).filter((name) => !renamed(name)),
    },
  };
}

function changeGadget(character, gadgetId, change) {
  let found = false;
  const gadgets = characterGadgets(character).map((g) => {
    if (g.id !== gadgetId) return g;
    found = true;
    return change(g);
  });
  return found ? { ...character, gadgets } : character;
}

/** Puts the gadget on or takes it off; a gadget taken off is also folded away. */
export function setGadgetWorn(character, gadgetId, worn) {
  return changeGadget(character, gadgetId, (g) => {
    const next = { ...g, isWorn: worn };
    if (!worn && g.deployable) next.deployed = false;
    return next;
  });
}

/**
 * Deploys or folds away a deployable, worn gadget. Deploying a gadget with a folding shield
 * puts the shield in the free off hand; folding it away empties that hand.
 */
export function setGadgetDeployed(character, gadgetId, deployed) {
  const gadget = characterGadgets(character).find((g) => g.id === gadgetId);
  if (!gadget || !gadget.deployable) return character;
  if (deployed && gadget.isWorn === false) return character;
  let next = changeGadget(character, gadgetId, (g) => ({ ...g, deployed }));
  const shieldToken = `shield:eq_foldshield_${gadgetId}`;
  const hasShield = gadgetFunctionsOf(gadget).some((fn) => fn.id === "folding_shield");
  if (hasShield && deployed && !next.offHandAttackId) next = { ...next, offHandAttackId: shieldToken };
  if (!deployed && next.offHandAttackId === shieldToken) {
    next = { ...next };
    delete next.offHandAttackId;
  }
  return next;
}

/** Chooses a mode for one of the gadget's functions; the design must still fit. */
export function setFunctionMode(character, gadgetId, functionId, modeIndex) {
  const gadget = characterGadgets(character).find((g) => g.id === gadgetId);
  if (!gadget) return { problem: "That gadget no longer exists." };
  const design = {
    name: gadget.name,
    functionIds: gadgetFunctionsOf(gadget).map((fn) => fn.id),
    functionModes: { ...(isRecord(gadget.functionModes) ? gadget.functionModes : {}), [functionId]: modeIndex },
  };
  return reworkGadget(character, gadgetId, design);
}

/** Takes the gadget apart: it goes, with everything it gave. */
export function dismantleGadget(character, gadgetId) {
  const gadgets = characterGadgets(character);
  const gadget = gadgets.find((g) => g.id === gadgetId);
  if (!gadget) return character;
  const keep = (record) => !(isRecord(record) && record.gadgetId === gadgetId);
  const elementCondition = (name) => typeof name === "string" && name.endsWith(`: ${gadget.name}`);
  const next = {
    ...character,
    gadgets: gadgets.filter((g) => g.id !== gadgetId),
    inventory: listOf(character.inventory).filter(keep),
    equippedItems: listOf(character.equippedItems).filter(keep),
    skills: listOf(character.skills).filter(keep),
    attacks: listOf(character.attacks).filter(keep),
    activeConditions: listOf(character.activeConditions).filter((name) => !elementCondition(name)),
  };
  const attackIds = new Set(next.attacks.map((a) => a?.id));
  const equippedIds = new Set(next.equippedItems.map((e) => e?.id));
  for (const hand of ["mainHandAttackId", "offHandAttackId"]) {
    const token = next[hand];
    if (typeof token !== "string" || !token) continue;
    const held = token.startsWith("shield:") ? equippedIds.has(token.slice(7)) : attackIds.has(token);
    if (!held) delete next[hand];
  }
  return next;
}
