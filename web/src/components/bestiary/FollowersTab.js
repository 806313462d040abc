// The followers tab: the loyalty rule, the follower bond, the mechling, custom followers and
// one card per follower with its nickname, hit points and statistics.
import { createElement as h, useState } from "react";
import { Edit3, Plus, Trash2 } from "lucide-react";
import {
  BESTIARY_TEXTS, CUSTOM_FOLLOWER_KINDS, addCustomFollower, canRecruitMechling, changeFollowerHp, emptyCustomFollowerForm,
  nicknamePlaceholder, recruitMechling, removeFollower, setFollowerNickname, useFollowerBond,
} from "../../rules/followers/bestiary.js";
import { necromancySilverAttacks } from "../../rules/followers/necromancy.js";
import { listOf, isRecord } from "../../rules/core/records.js";
import { useDialog } from "../shared/useDialog.js";
import { BUTTON, BUTTON_PRIMARY, BUTTON_SMALL, Dialog } from "../sheet/ui.js";
import { BADGE, CARD, FlashMessage, StatLine, useFlash } from "./ui.js";

const KIND_LABELS = { living: "Living", "non-living": "Non-living", undead: "Undead" };
const FIELD = "w-full rounded-lg border border-stone-700 bg-stone-950 px-3 py-2 text-sm text-stone-100 placeholder:text-stone-500 focus:border-amber-500 focus:outline-none";

function hpBarClass(current, max) {
  if (current <= 0) return "h-full rounded-full bg-red-600";
  if (current <= max / 2) return "h-full rounded-full bg-amber-500";
  return "h-full rounded-full bg-emerald-500";
}

function FollowerCard({ character, follower, onUpdateCharacter, onRename }) {
  const baseName = follower.baseName || follower.name;
  const nickname = follower.customName;
  const max = Number.isFinite(follower.maxHp) ? follower.maxHp : 0;
  const current = Number.isFinite(follower.currentHp) ? follower.currentHp : max;
  const width = max > 0 ? Math.min(100, Math.max(0, (current / max) * 100)) : 0;
  const hp = (amount) => onUpdateCharacter(changeFollowerHp(character, follower.id, amount));
  const title = nickname ? `${nickname} (${baseName})` : baseName;
  return h(
    "article",
    { className: CARD, "data-follower": follower.id },
    h(
      "div",
      { className: "flex items-start justify-between gap-2" },
      h(
        "div",
        { className: "min-w-0" },
        h(
          "div",
          { className: "flex items-center gap-1.5" },
          h("h3", { className: "truncate text-base font-bold text-amber-100", title }, title),
          h("button", { type: "button", className: "rounded p-1 text-stone-400 hover:bg-stone-800 hover:text-amber-200", title: "Set nickname", "aria-label": `Set a nickname for ${title}`, onClick: () => onRename(follower) }, h(Edit3)),
        ),
        h("p", { className: "text-xs text-stone-400" }, `${KIND_LABELS[follower.type] ?? "Living"} · ${follower.source || "Custom follower"}`),
      ),
      h("button", {
        type: "button",
        className: "rounded-md p-1.5 text-stone-400 hover:bg-red-950 hover:text-red-300",
        title: "Remove follower",
        "aria-label": `Remove ${title}`,
        onClick: () => onUpdateCharacter(removeFollower(character, follower.id)),
      }, h(Trash2)),
    ),
    h(
      "div",
      { className: "flex flex-wrap items-center gap-2" },
      h("span", { className: "min-w-24 text-sm font-semibold text-stone-100", "data-follower-hp": "" }, `${current} / ${max} HP`),
      h("div", { className: "h-2 min-w-20 flex-1 overflow-hidden rounded-full bg-stone-800", role: "presentation" }, h("div", { className: hpBarClass(current, max), style: { width: `${width}%` } })),
      h("button", { type: "button", className: BUTTON_SMALL, "aria-label": `${title}: -1 HP`, onClick: () => hp(-1) }, "-1"),
      h("button", { type: "button", className: BUTTON_SMALL, "aria-label": `${title}: +1 HP`, onClick: () => hp(1) }, "+1"),
      h("button", { type: "button", className: BUTTON_SMALL, "aria-label": `${title}: Max HP`, onClick: () => hp(max) }, "Max"),
    ),
    h(StatLine, { label: "Attacks", value: necromancySilverAttacks(character, follower.type, follower.attacks) }),
    h(StatLine, { label: "Senses", value: follower.senses }),
    h(StatLine, { label: "Traits", value: follower.specialFeatures }),
    h(StatLine, { label: "Abilities", value: follower.abilities }),
    h(StatLine, { label: "Conditions", value: listOf(follower.activeConditions) }),
    h(
      "div",
      { className: "flex flex-wrap gap-1.5" },
      follower.isMount ? h("span", { className: `${BADGE} border-sky-700 text-sky-200` }, "Mount") : null,
      follower.isFlying ? h("span", { className: `${BADGE} border-cyan-700 text-cyan-200` }, "Flying") : null,
      follower.isEvenfall ? h("span", { className: `${BADGE} border-violet-700 text-violet-200` }, "Evenfall") : null,
    ),
    follower.notes ? h("p", { className: "text-sm italic text-stone-400" }, follower.notes) : null,
  );
}

function NicknameDialog({ follower, value, onChange, onSave, onClose }) {
  return h(
    Dialog,
    {
      title: BESTIARY_TEXTS.nicknameTitle,
      dialogKey: "follower-nickname",
      onClose,
      footer: [
        h("button", { key: "cancel", type: "button", className: BUTTON, onClick: onClose }, "Cancel"),
        h("button", { key: "save", type: "button", className: BUTTON_PRIMARY, onClick: onSave }, BESTIARY_TEXTS.nicknameSave),
      ],
    },
    h(
      "form",
      { onSubmit: (event) => { event.preventDefault(); onSave(); } },
      h("label", { className: "mb-1 block text-sm font-semibold text-stone-200", htmlFor: "follower-nickname-input" }, BESTIARY_TEXTS.nicknameLabel),
      h("input", {
        id: "follower-nickname-input",
        className: FIELD,
        value,
        maxLength: 60,
        placeholder: nicknamePlaceholder(follower),
        "data-autofocus": "",
        onInput: (event) => onChange(event.target.value),
      }),
      h("p", { className: "mt-2 text-xs text-stone-400" }, BESTIARY_TEXTS.nicknameHint),
      h("button", { type: "button", className: "mt-2 text-xs font-semibold text-red-300 underline hover:text-red-200", onClick: () => onChange("") }, BESTIARY_TEXTS.nicknameRemove),
    ),
  );
}

function CustomFollowerForm({ form, setForm, onSubmit, onCancel }) {
  const field = (key) => (event) => setForm({ ...form, [key]: event.target.type === "checkbox" ? event.target.checked : event.target.value });
  const labelled = (text, control) => h("label", { className: "flex flex-col gap-1 text-xs font-semibold text-stone-300" }, text, control);
  return h(
    "form",
    {
      className: `${CARD} border-amber-800/60`,
      "aria-label": BESTIARY_TEXTS.customTitle,
      onSubmit: (event) => { event.preventDefault(); onSubmit(); },
    },
    h("h3", { className: "text-sm font-bold uppercase tracking-widest text-amber-500" }, BESTIARY_TEXTS.customTitle),
    h(
      "div",
      { className: "grid gap-3 sm:grid-cols-2" },
      labelled("Name (required)", h("input", { className: FIELD, value: form.name, required: true, maxLength: 60, onInput: field("name") })),
      labelled("Kind", h("select", { className: FIELD, value: form.type, onChange: field("type") },
        CUSTOM_FOLLOWER_KINDS.map((kind) => h("option", { key: kind.value, value: kind.value }, kind.label)))),
      labelled("Hit points", h("input", { className: FIELD, type: "number", min: 1, value: form.hp, onInput: field("hp") })),
      labelled("Attacks", h("input", { className: FIELD, value: form.attacks, onInput: field("attacks") })),
    ),
    h("label", { className: "flex items-center gap-2 text-sm text-stone-300" }, h("input", { type: "checkbox", checked: form.isMount, className: "accent-amber-500", onChange: field("isMount") }), "Mount"),
    labelled("Notes", h("textarea", { className: FIELD, rows: 2, value: form.notes, onInput: field("notes") })),
    h(
      "div",
      { className: "flex justify-end gap-2" },
      h("button", { type: "button", className: BUTTON, onClick: onCancel }, "Cancel"),
      h("button", { type: "submit", className: BUTTON_PRIMARY }, "Add Follower"),
    ),
  );
}

export function FollowersTab({ character, onUpdateCharacter, onShowBestiary }) {
  const followers = listOf(character.followers).filter(isRecord);
  const [flash, showFlash] = useFlash();
  const [renaming, setRenaming] = useState(null);
  const [nickname, setNickname] = useState("");
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState(emptyCustomFollowerForm);
  const closeRename = () => setRenaming(null);
  useDialog(renaming !== null, "follower-nickname", closeRename);

  const bond = () => {
    const result = useFollowerBond(character);
    if (result.character) onUpdateCharacter(result.character);
    showFlash(result.message, result.seconds);
  };
  const mechlingButton = canRecruitMechling(character)
    ? h("button", { type: "button", className: BUTTON, onClick: () => onUpdateCharacter(recruitMechling(character)) }, "Recruit Mechling")
    : null;
  const renamed = renaming ? followers.find((f) => f.id === renaming) : null;

  return h(
    "div",
    { className: "flex flex-col gap-4" },
    h("p", { className: "rounded-lg border border-amber-800/70 bg-amber-950/40 px-3 py-2 text-sm text-amber-100" }, BESTIARY_TEXTS.loyalty),
    h(
      "div",
      { className: "flex flex-wrap gap-2" },
      h("button", { type: "button", className: BUTTON, onClick: bond }, BESTIARY_TEXTS.bondButton),
      mechlingButton,
      h("button", { type: "button", className: BUTTON, "aria-expanded": formOpen ? "true" : "false", onClick: () => setFormOpen(!formOpen) }, h(Plus), BESTIARY_TEXTS.customTitle),
    ),
    h(FlashMessage, { flash }),
    formOpen
      ? h(CustomFollowerForm, {
          form,
          setForm,
          onCancel: () => setFormOpen(false),
          onSubmit: () => {
            const next = addCustomFollower(character, form);
            if (!next) return;
            onUpdateCharacter(next);
            setForm(emptyCustomFollowerForm());
          },
        })
      : null,
    followers.length === 0
      ? h(
          "div",
          { className: `${CARD} items-center text-center` },
          h("p", { className: "text-stone-300" }, BESTIARY_TEXTS.noFollowers),
          h("div", { className: "flex flex-wrap justify-center gap-2" }, mechlingButton, h("button", { type: "button", className: BUTTON_PRIMARY, onClick: onShowBestiary }, "Browse the Bestiary")),
        )
      : h(
          "div",
          { className: "grid gap-4 md:grid-cols-2 xl:grid-cols-3" },
          followers.map((follower) =>
            h(FollowerCard, {
              key: follower.id,
              character,
              follower,
              onUpdateCharacter,
              onRename: (f) => {
                setNickname(f.customName || "");
                setRenaming(f.id);
              },
            }),
          ),
        ),
    renamed
      ? h(NicknameDialog, {
          follower: renamed,
          value: nickname,
          onChange: setNickname,
          onClose: closeRename,
          onSave: () => {
            onUpdateCharacter(setFollowerNickname(character, renamed.id, nickname));
            closeRename();
          },
        })
      : null,
  );
}
