/*
 * Holds the report page's stylesheet and browser script as raw strings, which exportReport pastes
 * in unchanged. The script starts from sizePoint, treeRecords and tree, declared just ahead of it
 * in the page. Its linkTree puts the records under their parents, then runs backwards to add file
 * counts and sizes into them, so a parent must come before its children in the array. buildTree
 * draws the folder rows once, hanging each on its parent's row. After that, showFolder refills the
 * file table, syncTree opens and marks the matching row, and closeP shuts the preview, on clicks
 * and search hits alike.
 */
#include "Services/DiskTree/HTMLExporterPage.h"

namespace HTMLExporterPage
{

// The script switches state by adding and removing classes, so collapsed, open, active, selected
// and show must keep their names in both strings. The body fills the window and does not scroll;
// min-height:0 lets the nested flex panels shrink below their content, so that each scrolls by
// itself. The fixed table layout makes the columns follow the col widths that initColumnResize
// sets. The later position:relative on th does not undo the sticky heads, as the table.ft th rule
// is more specific, and a sticky head still anchors its resizer.
const char* const style = R"CSS(
*{box-sizing:border-box}
body{margin:0;height:100vh;overflow:hidden;display:flex;flex-direction:column;background:#f3f5f9;color:#1f2937;font-family:-apple-system,BlinkMacSystemFont,"Segoe UI",Roboto,Helvetica,Arial,sans-serif;font-size:13px}
a{color:#4CC9F0;text-decoration:none}
a:hover{text-decoration:underline}
.header{display:flex;align-items:center;justify-content:space-between;background:#fff;padding:14px 23px;border-bottom:1px solid #e5e7eb}
.header-left{display:flex;align-items:center;gap:14px;min-width:0}
.logo{width:64px;height:64px;display:flex;align-items:center;justify-content:center;border-radius:14px;background:#eef9fd;color:#4CC9F0;font-weight:700;font-size:22px;overflow:hidden}
.logo img{max-width:100%;max-height:100%;object-fit:contain}
.header-title{font-size:15px;font-weight:600}
.header-path{font-family:ui-monospace,Menlo,monospace;font-size:11px;color:#6b7280;margin-top:4px;word-break:break-all}
.stats{display:flex;gap:8px}
.stat{background:#f3f5f9;border-radius:8px;padding:6px 10px;font-size:12px;color:#4b5563}
.stat b{color:#4CC9F0}
.main{flex:1;display:flex;min-height:0}
.tree-panel{width:280px;flex:0 0 280px;display:flex;flex-direction:column;background:#fff;border-right:1px solid #e5e7eb;min-height:0}
.panel-bar{padding:10px 12px;font-size:11px;font-weight:600;text-transform:uppercase;color:#6b7280;letter-spacing:.04em}
.search-bar{position:relative;padding:0 10px 8px}
.search-input{width:100%;padding:6px 26px 6px 8px;border:1px solid #d1d5db;border-radius:6px;font:inherit}
.search-input:focus{outline:2px solid #4CC9F0;border-color:#4CC9F0}
.search-clear{display:none;position:absolute;right:14px;top:4px;border:0;background:none;cursor:pointer;color:#6b7280}
.search-clear.show{display:block}
.tree-scroll,.search-results{flex:1;overflow:auto;min-height:0}
.search-results{display:none}
.t-row{display:flex;align-items:center;gap:4px;padding:3px 8px 3px 0;cursor:pointer;white-space:nowrap;border-left:2px solid transparent}
.t-row:hover{background:#f3f4f6}
.t-row.active{background:rgba(76,201,240,0.16);border-left:2px solid #0ea5e9}
.t-toggle{width:14px;height:14px;font-size:9px;color:#9ca3af;display:inline-flex;align-items:center;justify-content:center;transition:transform .15s}
.t-toggle.open{transform:rotate(90deg)}
.t-icon{font-size:13px}
.t-name{overflow:hidden;text-overflow:ellipsis;flex:1}
.t-count{font-size:10px;color:#6b7280;background:#f3f4f6;border-radius:4px;padding:1px 4px}
.t-children.collapsed{display:none}
.list-panel{flex:1;display:flex;flex-direction:column;min-width:0;min-height:0}
.breadcrumb{padding:10px 14px;background:#fff;border-bottom:1px solid #e5e7eb;white-space:nowrap;overflow:auto}
.bc-link{color:#4CC9F0;cursor:pointer}
.bc-sep{margin:0 6px;color:#9ca3af}
.bc-current{font-weight:600}
.ftable-wrap{flex:1;overflow:auto;min-height:0}
table.ft{width:100%;table-layout:fixed;border-collapse:collapse;background:#fff}
table.ft th{position:sticky;top:0;background:#f9fafb;text-align:left;font-size:10px;text-transform:uppercase;color:#6b7280;padding:8px;cursor:pointer;user-select:none;border-bottom:1px solid #e5e7eb}
table.ft th:hover{color:#4CC9F0}
table.ft td{padding:6px 8px;border-bottom:1px solid #f3f4f6;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
table.ft tr{cursor:pointer}
table.ft tr:hover td{background:#f9fafb}
table.ft tr.selected td{background:rgba(76,201,240,0.12)}
.fsize{text-align:right;font-variant-numeric:tabular-nums}
.ftype{display:inline-block;font-size:9px;text-transform:uppercase;background:#f3f4f6;border-radius:4px;padding:2px 5px;color:#4b5563}
.fthumb{width:22px;height:22px;object-fit:cover;border-radius:3px;vertical-align:middle;margin-right:6px}
th{position:relative}
.col-resizer{position:absolute;right:0;top:0;width:8px;height:100%;cursor:col-resize;opacity:0}
th:hover .col-resizer{opacity:1;background:rgba(76,201,240,0.3)}
.preview-drawer{width:0;overflow:hidden;transition:width .25s;background:#fff;border-left:1px solid #e5e7eb;display:flex;flex-direction:column}
.preview-drawer.open{width:300px}
.preview-header{display:flex;justify-content:space-between;align-items:center;padding:10px 12px;font-weight:600}
.preview-close{border:0;background:none;cursor:pointer}
.preview-scroll{flex:1;overflow:auto;padding:0 12px 12px}
.preview-thumb{position:relative;display:flex;justify-content:center;align-items:center;min-height:90px;background:#f9fafb;border-radius:8px;margin-bottom:10px}
.preview-thumb img{max-width:100%;max-height:180px}
.preview-badge{position:absolute;top:6px;right:6px}
.pi-row{display:flex;justify-content:space-between;gap:10px;padding:5px 0;border-bottom:1px solid #f3f4f6}
.pi-row span:last-child{text-align:right;word-break:break-all}
.pi-path{font-family:ui-monospace,Menlo,monospace;font-size:11px;color:#6b7280}
.sr-row{display:flex;gap:6px;padding:5px 10px;cursor:pointer}
.sr-row:hover{background:#f3f4f6}
.sr-sub{font-size:10px;color:#9ca3af}
.sr-row mark{background:rgba(76,201,240,0.32);color:inherit}
.sr-empty,.sr-count{padding:8px 10px;color:#6b7280;font-size:12px}
.footer{display:flex;justify-content:space-between;padding:6px 14px;font-size:11px;color:#6b7280;background:#fff;border-top:1px solid #e5e7eb}
::-webkit-scrollbar{width:4px;height:4px}
::-webkit-scrollbar-thumb{background:#d1d5db;border-radius:2px}
)CSS";

// The search's count line declines "wynik" as Polish does ("2 wyniki", "5 wyników") through
// plForm, where the report was first written with "wyników" for every number but one: the
// page is read by people, and "2 wyników" is not Polish.
const char* const script = R"JS(
function plForm(n,one,few,many){if(n===1)return one;var t=n%10,h=n%100;return t>=2&&t<=4&&(h<12||h>14)?few:many;}
function fmtCount(n){return String(n).replace(/\B(?=(\d{3})+(?!\d))/g,'\u00a0');}
var SIZE_UNITS=[['KB',1e3,0],['MB',1e6,1],['GB',1e9,2],['TB',1e12,2]];
function sizeIn(b,i){var f=Math.pow(10,SIZE_UNITS[i][2]);return Math.round(b/SIZE_UNITS[i][1]*f)/f;}
function fmtSize(b){if(!b)return'—';if(b<1000)return fmtCount(b)+' '+plForm(b,'bajt','bajty','bajtów');var i=0;while(i+1<SIZE_UNITS.length&&b>=SIZE_UNITS[i+1][1])i++;var v=sizeIn(b,i);if(v>=1000&&i+1<SIZE_UNITS.length){i++;v=sizeIn(b,i);}var d=SIZE_UNITS[i][2],s=v.toFixed(d);if(d>0)s=s.replace(/0+$/,'').replace(/\.$/,'');var p=s.split('.');return fmtCount(p[0])+(p.length>1?sizePoint+p[1]:'')+' '+SIZE_UNITS[i][0];}
var FT={image:'Obraz',video:'Wideo',pdf:'PDF',document:'Dokument',spreadsheet:'Arkusz',presentation:'Prezentacja',archive:'Archiwum',audio:'Audio',folder:'Folder'};
function ftLabel(t){return FT[t]||'Plik';}
function linkTree(records){for(var i=1;i<records.length;i++)records[records[i].parent].children.push(records[i]);for(var j=records.length-1;j>=0;j--){var n=records[j];if(n.type!=='folder'){n.fileTotal=1;n.sizeTotal=n.size||0;}else{n.fileTotal=n.fileTotal||0;n.sizeTotal=n.sizeTotal||0;}if(j){var p=records[n.parent];p.fileTotal=(p.fileTotal||0)+n.fileTotal;p.sizeTotal=(p.sizeTotal||0)+n.sizeTotal;}}return records[0];}
function parentOf(n){return n.parent===undefined?null:treeRecords[n.parent];}
function countFiles(n){return n.fileTotal;}
function folderSize(n){return n.sizeTotal;}
function el(tag,attrs,text){var e=document.createElement(tag);if(attrs){for(var k in attrs){if(k==='class')e.className=attrs[k];else e.setAttribute(k,attrs[k]);}}if(text!==undefined&&text!==null)e.textContent=text;return e;}
function subFolders(n){return(n.children||[]).filter(function(k){return k.type==='folder';});}
function files(n){return(n.children||[]).filter(function(k){return k.type!=='folder';});}
var rowOf=new Map(),activeRow=null,selectedRow=null,sortKey=null,sortAsc=true,searchIndex=null,searchTimer=null;
function setActive(r){if(activeRow)activeRow.classList.remove('active');activeRow=r;if(r)r.classList.add('active');}
function treeRow(n,depth){var w=el('div'),r=el('div',{'class':'t-row'});r.appendChild(el('span',{style:'display:inline-block;width:'+(depth*16+10)+'px;flex:none'}));var tg=el('div',{'class':'t-toggle'},'▶');r.appendChild(tg);r.appendChild(el('span',{'class':'t-icon'},'📁'));r.appendChild(el('span',{'class':'t-name'},n.name));var sz=folderSize(n);if(sz)r.appendChild(el('span',{'class':'t-count'},fmtSize(sz)));w.appendChild(r);rowOf.set(n,r);r._box=null;r._toggle=tg;r.addEventListener('click',function(){if(r._box){r._box.classList.toggle('collapsed');tg.classList.toggle('open');}setActive(r);showFolder(n);closeP();});return w;}
function buildTree(){var wrapOf=new Map(),depthOf=new Map();treeRecords.forEach(function(n){if(n.type!=='folder')return;var p=parentOf(n),depth=p?depthOf.get(p)+1:0;depthOf.set(n,depth);var w=treeRow(n,depth);wrapOf.set(n,w);if(!p)return;var pr=rowOf.get(p);if(!pr._box){pr._box=el('div',{'class':'t-children collapsed'});wrapOf.get(p).appendChild(pr._box);}pr._box.appendChild(w);});return wrapOf.get(tree);}
function getPath(n){var p=[];for(var x=n;x;x=parentOf(x))p.push(x.name);return p.reverse();}
function nodeByPath(names){if(!names.length||names[0]!==tree.name)return null;var n=tree;for(var i=1;i<names.length;i++){var next=subFolders(n).find(function(k){return k.name===names[i];});if(!next)return null;n=next;}return n;}
function syncTree(n){var r=rowOf.get(n);if(!r)return;var p=r.parentNode;while(p&&p.id!=='ts'){if(p.classList&&p.classList.contains('t-children')){p.classList.remove('collapsed');var owner=p.parentNode.firstChild;if(owner&&owner._toggle)owner._toggle.classList.add('open');}p=p.parentNode;}setActive(r);r.scrollIntoView({block:'nearest'});}
function showFolder(n){var bc=document.getElementById('bc');bc.textContent='';var path=getPath(n);path.forEach(function(name,i){if(i<path.length-1){var l=el('span',{'class':'bc-link'},name);l.addEventListener('click',function(){var t=nodeByPath(path.slice(0,i+1));if(t){showFolder(t);syncTree(t);}});bc.appendChild(l);bc.appendChild(el('span',{'class':'bc-sep'},'›'));}else bc.appendChild(el('span',{'class':'bc-current'},name));});var body=document.getElementById('fl');body.textContent='';selectedRow=null;subFolders(n).forEach(function(f){var sz=folderSize(f),cnt=countFiles(f),tr=el('tr');tr._s={sn:f.name.toLowerCase(),ss:sz,sc:cnt,sd:'',st:'folder'};var td=el('td');td.appendChild(el('span',null,'📁 '));td.appendChild(el('span',{style:'font-weight:500'},f.name));tr.appendChild(td);tr.appendChild(el('td',{'class':'fsize'},fmtSize(sz)));tr.appendChild(el('td',{style:'color:#9ca3af'},fmtCount(cnt)));tr.appendChild(el('td',null,'—'));var ty=el('td');ty.appendChild(el('span',{'class':'ftype'},'Folder'));tr.appendChild(ty);tr.addEventListener('click',function(){showFolder(f);syncTree(f);});body.appendChild(tr);});files(n).forEach(function(f){var tr=el('tr');tr._s={sn:f.name.toLowerCase(),ss:f.size||0,sc:'',sd:f.date||'',st:ftLabel(f.ft).toLowerCase()};var td=el('td');if(f.thumb)td.appendChild(el('img',{'class':'fthumb',src:f.thumb,alt:''}));else td.appendChild(el('span',null,'📄 '));td.appendChild(el('span',null,f.name));tr.appendChild(td);tr.appendChild(el('td',{'class':'fsize'},fmtSize(f.size)));tr.appendChild(el('td',{style:'color:#9ca3af'},'—'));tr.appendChild(el('td',null,f.date||'—'));var ty=el('td');ty.appendChild(el('span',{'class':'ftype'},ftLabel(f.ft)));tr.appendChild(ty);tr.addEventListener('click',function(){if(selectedRow)selectedRow.classList.remove('selected');selectedRow=tr;tr.classList.add('selected');showP(f,path);});body.appendChild(tr);});}
function showP(f,path){var d=document.getElementById('pd');d.classList.add('open');var c=document.getElementById('pc');c.textContent='';var box=el('div',{'class':'preview-thumb'});if(f.thumb)box.appendChild(el('img',{src:f.thumb,alt:''}));else box.appendChild(el('span',{style:'font-size:48px;opacity:.5'},'📄'));var b=el('span',{'class':'ftype preview-badge'},ftLabel(f.ft));box.appendChild(b);c.appendChild(box);[['Nazwa',f.name],['Ścieżka',path.join('/')+'/'+f.name],['Rozmiar',fmtSize(f.size)],['Data',f.date||'—'],['Typ',ftLabel(f.ft)]].forEach(function(p,i){var r=el('div',{'class':'pi-row'});r.appendChild(el('span',null,p[0]));r.appendChild(el('span',i===1?{'class':'pi-path'}:null,p[1]));c.appendChild(r);});}
function closeP(){document.getElementById('pd').classList.remove('open');if(selectedRow)selectedRow.classList.remove('selected');selectedRow=null;}
function buildSearchIndex(){return treeRecords.map(function(n){return{node:n,name:n.name,folder:n.type==='folder'};});}
function hitPath(h){var p=parentOf(h.node);return p?getPath(p):[];}
function highlight(name,q){var s=el('span'),lower=name.toLowerCase(),i=0;while(true){var j=lower.indexOf(q,i);if(j<0)break;if(j>i)s.appendChild(document.createTextNode(name.slice(i,j)));s.appendChild(el('mark',null,name.slice(j,j+q.length)));i=j+q.length;}if(i<name.length)s.appendChild(document.createTextNode(name.slice(i)));return s;}
function searchTree(raw){var q=raw.trim().toLowerCase();if(!q){clearSearch();return;}if(!searchIndex)searchIndex=buildSearchIndex();var ts=document.getElementById('ts'),sr=document.getElementById('sr');ts.style.display='none';sr.style.display='block';sr.textContent='';var hits=[];for(var i=1;i<searchIndex.length&&hits.length<500;i++){if(searchIndex[i].name.toLowerCase().indexOf(q)>=0)hits.push(searchIndex[i]);}if(!hits.length){sr.appendChild(el('div',{'class':'sr-empty'},'Brak wyników dla „'+raw+'"'));return;}sr.appendChild(el('div',{'class':'sr-count'},hits.length>=500?'Pierwsze 500 wyników':hits.length+' '+plForm(hits.length,'wynik','wyniki','wyników')));hits.forEach(function(h){var r=el('div',{'class':'sr-row'});r.appendChild(el('span',null,h.folder?'📁':'📄'));var t=el('div');t.appendChild(highlight(h.name,q));var parents=hitPath(h).join(' / ');if(parents)t.appendChild(el('div',{'class':'sr-sub'},parents));r.appendChild(t);r.addEventListener('click',function(){openSearchResult(h);});sr.appendChild(r);});}
function openSearchResult(h){var path=hitPath(h);if(h.folder){var f=nodeByPath(path.concat([h.name]));if(f){syncTree(f);showFolder(f);closeP();}return;}var p=nodeByPath(path);if(!p)return;syncTree(p);showFolder(p);var file=files(p).find(function(k){return k.name===h.name;});if(file)showP(file,getPath(p));}
function clearSearch(){var i=document.getElementById('searchInput');i.value='';document.getElementById('searchClear').classList.remove('show');var sr=document.getElementById('sr');sr.textContent='';sr.style.display='none';document.getElementById('ts').style.display='block';showFolder(tree);syncTree(tree);closeP();}
function initSearch(){var i=document.getElementById('searchInput'),c=document.getElementById('searchClear');i.addEventListener('input',function(){c.classList.toggle('show',i.value.length>0);clearTimeout(searchTimer);searchTimer=setTimeout(function(){searchTree(i.value);},150);});i.addEventListener('keydown',function(e){if(e.key==='Escape'){clearSearch();i.blur();}});c.addEventListener('click',function(){clearSearch();i.focus();});}
var collator=new Intl.Collator('pl',{numeric:true});
function sortT(key){var body=document.getElementById('fl'),rows=Array.prototype.slice.call(body.children);if(!rows.length)return;if(sortKey===key)sortAsc=!sortAsc;else{sortKey=key;sortAsc=true;}var k='s'+key.charAt(0),numeric=key==='size'||key==='count';rows.sort(function(a,b){var x=a._s[k],y=b._s[k],r;if(numeric){if(typeof x!=='number'||typeof y!=='number')return 0;r=x-y;}else r=collator.compare(String(x),String(y));return sortAsc?r:-r;});rows.forEach(function(r){body.appendChild(r);});}
var MINW={name:220,size:90,count:80,date:110,type:110};
function initColumnResize(){document.querySelectorAll('.col-resizer').forEach(function(h){h.addEventListener('mousedown',function(e){e.preventDefault();e.stopPropagation();var key=h.getAttribute('data-col'),col=document.getElementById('col-'+key),startX=e.pageX,startW=col.getBoundingClientRect().width||h.parentNode.offsetWidth,min=MINW[key]||80;function move(ev){col.style.width=Math.max(min,startW+ev.pageX-startX)+'px';}function up(){document.removeEventListener('mousemove',move);document.removeEventListener('mouseup',up);}document.addEventListener('mousemove',move);document.addEventListener('mouseup',up);});});}
initColumnResize();initSearch();document.getElementById('ts').appendChild(buildTree());showFolder(tree);
)JS";

} // namespace HTMLExporterPage
