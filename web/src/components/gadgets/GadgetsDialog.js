// The Tinker's workshop: every gadget with its functions and modes, worn or taken off, deployed
// or folded away, the switches of its on/off functions; building, reworking and dismantling.
import { createElement as h, useEffect, useState } from "react";
import { confirmWith } from "../../rules/core/ask.js";
import { isRecord, listOf } from "../../rules/core/records.js";
import { gadgetSkillActions, performGadgetAction } from "../../rules/gadgets/gadgetActions.js";
import {
  buildGadget, complexityLimit, designComplexity, dismantleGadget, functionSlots, gadgetFunctionsOf,
  gadgetLimit, gadgetLimitReached, knownFunctions, modeIndexOf, reworkGadget, setFunctionMode, setGadgetDeployed, setGadgetWorn,
} from "../../rules/gadgets/gadgetModel.js";
import { characterGadgets } from "../../rules/gadgets/gadgetState.js";
import { useDialog } from "../shared/useDialog.js";
import { useKeptDraft } from "../shared/useKeptDraft.js";
import { gadgetSkillControl } from "../sheet/gadgetSkillControl.js";
import { BUTTON, BUTTON_PRIMARY, BUTTON_SMALL, CHIP, Dialog, TOGGLE_OFF, TOGGLE_ON } from "../sheet/ui.js";

const SELECT = "rounded-md border border-stone-700 bg-stone-950 px-2 py-1 text-xs text-stone-200";
const INPUT = "w-full rounded-lg border border-stone-700 bg-stone-950 px-3 py-1.5 text-sm text-stone-100";

function draftOf(gadget) {
  if (!gadget) return { id: null, name: "", functionIds: [], functionModes: {} };
  return {
    id: gadget.id,
    name: gadget.name ?? "",
    functionIds: gadgetFunctionsOf(gadget).map((fn) => fn.id),
    functionModes: { ...(gadget.functionModes ?? {}) },
  };
}

// A design kept over a reload, taken back only in the shape the editor makes.
function revivedDesign(kept) {
  if (!isRecord(kept) || typeof kept.name !== "string" || !Array.isArray(kept.functionIds)) return null;
  if (kept.id !== null && typeof kept.id !== "string") return null;
  return {
    id: kept.id,
    name: kept.name,
    functionIds: kept.functionIds.filter((id) => typeof id === "string"),
    functionModes: isRecord(kept.functionModes) ? { ...kept.functionModes } : {},
  };
}

function Message({ text }) {
  return text ? h("p", { role: "alert", className: "mb-3 rounded-lg border border-red-800 bg-red-950/50 px-3 py-2 text-sm text-red-200" }, text) : null;
}

function modeSelect(fn, index, onChange, label) {
  const modes = listOf(fn.modes);
  if (modes.length === 0) return null;
  return h(
    "select",
    { className: SELECT, value: String(index), "aria-label": label, onChange: (event) => onChange(Number(event.target.value)) },
    modes.map((mode, i) => h("option", { key: mode.name, value: String(i) }, `${mode.name} (complexity ${mode.complexity})`)),
  );
}

// The switches of one function on a gadget: elements and on/off functions.
function functionSwitch(character, gadget, fn, act) {
  const skill = listOf(character.skills).find((s) => s?.isGadgetFunction && s.gadgetId === gadget.id && s.functionId === fn.id);
  if (!skill) return null;
  const action = gadgetSkillActions(character, skill).find((a) => a.gadgetAction === "elementOn" || a.gadgetAction === "elementOff" || a.gadgetAction === "switch");
  if (!action) return null;
  const on = action.label === "Switch off";
  return h(
    "button",
    { type: "button", className: on ? TOGGLE_ON : TOGGLE_OFF, "aria-pressed": on ? "true" : "false", onClick: () => act(performGadgetAction(character, skill, action)) },
    `${fn.name}: ${on ? "on" : "off"}`,
  );
}

function GadgetCard({ character, gadget, act, onEdit, onProblem, onAddRoll, onOpenDiceRoller }) {
  const functions = gadgetFunctionsOf(gadget);
  const worn = gadget.isWorn !== false;
  const switches = functions.map((fn) => functionSwitch(character, gadget, fn, act)).filter(Boolean);
  return h(
    "li",
    { className: "rounded-xl border border-stone-800 bg-stone-950/50 p-3", "data-gadget": gadget.name },
    h(
      "div",
      { className: "flex flex-wrap items-center gap-1.5" },
      h("span", { className: "font-semibold text-stone-100" }, gadget.name),
      h("span", { className: CHIP + " border-stone-700 text-stone-300" }, `Complexity ${gadget.totalComplexity ?? 0}/${complexityLimit(character)}`),
      h("span", { className: CHIP + (worn ? " border-emerald-700 text-emerald-300" : " border-stone-700 text-stone-400") }, worn ? "Worn" : "Not worn"),
      gadget.deployable
        ? h("span", { className: CHIP + (gadget.deployed ? " border-amber-600 text-amber-300" : " border-stone-700 text-stone-400") }, gadget.deployed ? "Deployed" : "Folded away")
        : null,
    ),
    gadget.description ? h("p", { className: "mt-1 text-xs text-stone-400" }, gadget.description) : null,
    h(
      "ul",
      { className: "mt-2 space-y-1" },
      functions.map((fn) =>
        h(
          "li",
          { key: fn.id, className: "flex flex-wrap items-center gap-2 text-sm text-stone-300" },
          h("span", { title: fn.description }, fn.name),
          modeSelect(fn, modeIndexOf(gadget, fn.id), (index) => {
            const out = setFunctionMode(character, gadget.id, fn.id, index);
            if (out.problem) onProblem(out.problem);
            else act(out.character);
          }, `${fn.name} mode`),
        )),
    ),
    switches.length > 0 ? h("div", { className: "mt-2 flex flex-wrap gap-1.5" }, switches) : null,
    listOf(character.skills)
      .filter((s) => s?.isGadgetFunction && s.gadgetId === gadget.id)
      .map((s) => gadgetSkillControl(h, character, s, act, onAddRoll, onOpenDiceRoller)),
    h(
      "div",
      { className: "mt-3 flex flex-wrap gap-1.5" },
      h("button", { type: "button", className: BUTTON_SMALL, onClick: () => act(setGadgetWorn(character, gadget.id, !worn)) }, worn ? "Take off" : "Wear"),
      gadget.deployable
        ? h("button", {
            type: "button",
            className: BUTTON_SMALL,
            disabled: !worn,
            title: worn ? undefined : "Wear the gadget to deploy it.",
            onClick: () => act(setGadgetDeployed(character, gadget.id, !gadget.deployed)),
          }, gadget.deployed ? "Fold away" : "Deploy")
        : null,
      h("button", { type: "button", className: BUTTON_SMALL, onClick: () => onEdit(gadget) }, "Edit"),
      h("button", {
        type: "button",
        className: BUTTON_SMALL,
        onClick: () => {
          if (confirmWith(`Dismantle ${gadget.name}? Its functions are lost until you build them again.`)) act(dismantleGadget(character, gadget.id));
        },
      }, "Dismantle"),
    ),
  );
}

function GadgetEditor({ character, draft, setDraft }) {
  // The editor opens in place of the list: the name field takes the focus from the gone button.
  useEffect(() => {
    globalThis.document?.querySelector('[data-dialog="gadgets"] [data-autofocus]')?.focus();
  }, []);
  const others = characterGadgets(character).filter((g) => g.id !== draft.id);
  const complexity = designComplexity(character, draft, others);
  const limit = complexityLimit(character);
  const toggle = (id) => {
    const functionIds = draft.functionIds.includes(id) ? draft.functionIds.filter((f) => f !== id) : [...draft.functionIds, id];
    setDraft({ ...draft, functionIds });
  };
  return h(
    "div",
    { className: "space-y-3" },
    h("label", { className: "block text-xs font-semibold uppercase tracking-wider text-stone-400" }, "Gadget name",
      h("input", { className: INPUT + " mt-1", value: draft.name, "data-autofocus": true, onChange: (event) => setDraft({ ...draft, name: event.target.value }) })),
    h("p", { className: "text-sm " + (complexity > limit ? "text-red-300" : "text-stone-300") },
      `Complexity ${complexity} of ${limit} · ${draft.functionIds.length} of ${functionSlots(character)} functions`),
    h(
      "ul",
      { className: "space-y-1.5" },
      knownFunctions(character).map((fn) => {
        const chosen = draft.functionIds.includes(fn.id);
        return h(
          "li",
          { key: fn.id, className: "rounded-lg border border-stone-800 bg-stone-950/50 px-3 py-2" },
          h("label", { className: "flex cursor-pointer items-start gap-2" },
            h("input", { type: "checkbox", checked: chosen, className: "mt-1 accent-amber-500", onChange: () => toggle(fn.id) }),
            h("span", null,
              h("span", { className: "block text-sm font-semibold text-stone-100" }, `${fn.name} (complexity ${fn.complexity})`),
              h("span", { className: "block text-xs text-stone-400" }, fn.description))),
          chosen
            ? h("div", { className: "mt-1 pl-6" }, modeSelect(fn, Number(draft.functionModes[fn.id] ?? 0), (index) =>
                setDraft({ ...draft, functionModes: { ...draft.functionModes, [fn.id]: index } }), `${fn.name} mode`))
            : null,
        );
      }),
    ),
  );
}

/** The "Gadgets" dialog: the Tinker's gadgets and the workshop to build them. */
export function GadgetsDialog({ character, onUpdate, onClose, onAddRoll, onOpenDiceRoller }) {
  // The design being built or reworked outlives a reload of the page.
  const [draft, setDraft] = useKeptDraft(character?.id ? `gadget_${character.id}` : "", null, revivedDesign);
  const [problem, setProblem] = useState("");
  // Escape in the editor goes back to the list; in the list it closes the dialog.
  const back = () => {
    setDraft(null);
    setProblem("");
  };
  useDialog(true, "gadgets", () => (draft ? back() : onClose()));
  const act = (next) => {
    setProblem("");
    if (next && next !== character) onUpdate(next);
  };
  const save = () => {
    const out = draft.id ? reworkGadget(character, draft.id, draft) : buildGadget(character, draft);
    if (out.problem) {
      setProblem(out.problem);
      return;
    }
    setDraft(null);
    act(out.character);
  };
  const gadgets = characterGadgets(character);
  const full = gadgetLimitReached(character);
  const footer = draft
    ? [
        h("button", { key: "back", type: "button", className: BUTTON, onClick: back }, "Back"),
        h("button", { key: "save", type: "button", className: BUTTON_PRIMARY, onClick: save }, draft.id ? "Save gadget" : "Build gadget"),
      ]
    : [
        h("button", { key: "close", type: "button", className: BUTTON, onClick: onClose }, "Close"),
        h("button", {
          key: "new",
          type: "button",
          className: BUTTON_PRIMARY,
          // At the limit the reason is told before any name or function is chosen.
          disabled: Boolean(full),
          title: full ?? undefined,
          onClick: () => { setDraft(draftOf(null)); setProblem(""); },
        }, "Build new gadget"),
      ];
  return h(
    Dialog,
    { title: draft ? (draft.id ? `Rework ${draft.name || "gadget"}` : "Build a gadget") : "Gadgets", dialogKey: "gadgets", wide: true, onClose, footer },
    h(Message, { text: problem }),
    draft
      ? h(GadgetEditor, { character, draft, setDraft })
      : h(
          "div",
          null,
          h("p", { className: "mb-3 text-sm text-stone-400" },
            `Tinker gadgets: ${gadgets.length} of ${gadgetLimit(character)}. Each holds up to complexity ${complexityLimit(character)} and ${functionSlots(character)} functions. Deployable gadgets work only while deployed.`),
          gadgets.length === 0
            ? h("p", { className: "text-sm italic text-stone-400" }, "You have no gadgets. Build one from the functions you have unlocked.")
            : h("ul", { className: "space-y-3" }, gadgets.map((gadget) =>
                h(GadgetCard, { key: gadget.id, character, gadget, act, onAddRoll, onOpenDiceRoller, onEdit: (g) => { setDraft(draftOf(g)); setProblem(""); }, onProblem: setProblem }))),
        ),
  );
}

